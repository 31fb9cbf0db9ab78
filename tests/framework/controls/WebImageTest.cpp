// Images: the img element, the size attributes of each display style and the picture's URL at
// design and run time.
#include "framework/controls/WebImage.h"

#include <gtest/gtest.h>

#include <string>

#include "ControlsTestPage.h"

namespace qs::test {
namespace {

// Checks an image control from its properties to the rendered element and, separately, the URL it
// works out for its picture. The fixture places one image on a flow-positioned page and renders it
// for Internet Explorer. Display style and bounds decide which sizes are written, while the page's
// design state decides whether the chosen file or its served path is returned.
class WebImageTest : public ::testing::Test {
 protected:
  WebImageTest() {
    page->SetName("It");
    page->positioning = cxptFlow;
    image = page->Add<TcxWebImage>("Logo");
  }
  std::string Render() { return RenderHTML(*image, IE()); }
  TComponentPtr<TTestPage> page = MakeOwnerless<TTestPage>();
  TcxWebImage* image;
};

TEST_F(WebImageTest, TheImgElementNamesThePictureItsSpacesAndNoTitle) {
  EXPECT_EQ(image->Width(), 105);
  EXPECT_EQ(image->Height(), 105);
  image->SetPictureURL("c:\\pics\\x.gif");
  image->SetAltText("Our logo");
  image->SetHorzSpace(3);
  image->SetVertSpace(4);
  image->SetHint("tip");
  image->SetShowHint(true);
  // A hint is set and shown, yet no title appears. No sizes are written either, although the
  // control measures 105 by 105.
  EXPECT_EQ(Render(),
            "<img name=\"Logo\" id=\"Logo\" src=\"/x.gif\" alt=\"Our logo\" hspace=\"3\" "
            "vspace=\"4\" />\r\n");
}

TEST_F(WebImageTest, TheDisplayStyleDecidesWhichSidesAreWritten) {
  struct Case {
    TcxWebDisplayStyle style;
    int width;
    int height;
    const char* sides;
  };
  // Proportional writes the longer side alone: 80x40 gives width, 40x80 gives height, and equal
  // sides give neither.
  for (const Case& c :
       {Case{wdsAutoSize, 80, 40, ""}, Case{wdsStretch, 80, 40, " height=\"40\" width=\"80\""},
        Case{wdsProportional, 80, 40, " width=\"80\""},
        Case{wdsProportional, 40, 80, " height=\"80\""}, Case{wdsProportional, 60, 60, ""}}) {
    image->SetDisplayStyle(c.style);
    // SetBounds takes the height before the width.
    image->SetBounds(0, 0, c.height, c.width);
    EXPECT_EQ(Render(),
              std::string("<img name=\"Logo\" id=\"Logo\" src=\"/\" alt=\"\" hspace=\"0\" "
                          "vspace=\"0\"") +
                  c.sides + " />\r\n")
        << c.style << " " << c.width << "x" << c.height;
  }
}

TEST_F(WebImageTest, AtRunTimeThePictureIsServedFromItsPathUnderItsFileName) {
  struct Case {
    const char* url;
    const char* path;
    const char* src;
  };
  for (const Case& c :
       {Case{"c:\\pics\\x.gif", "", "/x.gif"}, Case{"c:\\pics\\x.gif", "/images/", "/images/x.gif"},
        Case{"c:y.png", "", "/y.png"}, Case{"z.jpg", "", "/z.jpg"}}) {
    image->SetPictureURL(c.url);
    image->SetPicturePath(c.path);
    EXPECT_EQ(image->GetPictureURL(), c.src) << c.url << " " << c.path;
  }

  // The last case of the loop left "z.jpg" and an empty path, so the missing slash shows that
  // design time bypasses the path.
  page->SetDesigning(true);
  EXPECT_EQ(image->GetPictureURL(), "z.jpg") << "the designer sees the file it chose";
  page->SetDesigning(false);

  // The base class returns the URL as it was set, even at run time.
  auto* plain = page->Add<TcxCustomWebImage>("Plain");
  plain->SetPictureURL("c:\\pics\\x.gif");
  EXPECT_EQ(plain->GetPictureURL(), "c:\\pics\\x.gif");
}

}  // namespace
}  // namespace qs::test
