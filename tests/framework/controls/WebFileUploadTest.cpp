/*
 * Tests the file upload control on a page with a submit button and two upload fields: the HTML it
 * writes, the properties it stores and the file it finds in a posted request. The first fixture
 * builds the page, and the second adds a request, a response and the module lists that a web
 * context needs. A request test fills the request with Post and then creates a TWebContext, which
 * makes that request current. The controls get no request passed to them; each looks in the
 * current one for the part that bears its own name.
 */
#include "framework/controls/ControlsUnit.h"
#include "framework/controls/WebFileUpload.h"

#include <gtest/gtest.h>

#include <string>

#include "ControlsTestPage.h"
#include "framework/controls/WebButton.h"
#include "framework/render/Browsers.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/TextForm.h"
#include "platform/rtl/Writer.h"
#include "platform/web/WebContext.h"
#include "platform/web/WebModuleList.h"
#include "tests/support/TestWeb.h"

namespace qs::test {
namespace {

using namespace std::string_literals;

// The controls of the upload page, in its tab order: a submit button, then the two fields.
class WebFileUploadTest : public ::testing::Test {
 protected:
  // The order of the Add calls sets the tab order: the button is first, so the fields are written
  // with tabindex 2 and 3.
  void SetUp() override {
    page_->SetName("It");
    page_->positioning = cxptFlow;
    auto* button = page_->Add<TcxWebButton>("UploadButton");
    button->SetButtonType(btSubmit);
    button->SetCaption("Upload File");
    upload_ = page_->Add<TcxWebFileUpload>("FileUpload");
    // The arguments are left, top, height and width, which the absolute test shows as left:97,
    // top:174, height:22 and width:306.
    upload_->SetBounds(97, 174, 22, 306);
    upload2_ = page_->Add<TcxWebFileUpload>("FileUpload2");
    upload2_->SetBounds(263, 337, 22, 306);
  }

  TComponentPtr<TTestPage> page_ = MakeOwnerless<TTestPage>();
  TcxWebFileUpload* upload_ = nullptr;
  TcxWebFileUpload* upload2_ = nullptr;
};

TEST_F(WebFileUploadTest, StartsWithoutSizeOrFile) {
  // The control has no size of its own: both measures stay 0 until bounds are set.
  auto* fresh = page_->Create<TcxWebFileUpload>("Fresh");
  EXPECT_EQ(fresh->Width(), 0);
  EXPECT_EQ(fresh->Height(), 0);
  EXPECT_EQ(fresh->Device(), "");
  EXPECT_EQ(fresh->Accept(), "");
}

TEST_F(WebFileUploadTest, UploadPageFieldsAreTheSameForEveryBrowser) {
  // Unlike an edit, the field gets its height and width as style for NS4 too, so one expected text
  // serves the five browsers.
  for (const TcxWebBrowserMeta* browser :
       {&TcxWebBrowserIE::StaticClass(), &TcxWebBrowserIE4::StaticClass(),
        &TcxWebBrowserNS4::StaticClass(), &TcxWebBrowserNS6::StaticClass(),
        &TcxWebBrowserOpera::StaticClass()}) {
    EXPECT_EQ(RenderHTML(*upload_, browser),
              "<input name=\"FileUpload\" type=\"file\" tabindex=\"2\" "
              "onblur=\"__onElementBlur(event)\" onfocus=\"__onElementFocus(event)\" "
              "style=\"height:22; width:306; \" />\r\n")
        << browser->ClassName();
    EXPECT_EQ(RenderHTML(*upload2_, browser),
              "<input name=\"FileUpload2\" type=\"file\" tabindex=\"3\" "
              "onblur=\"__onElementBlur(event)\" onfocus=\"__onElementFocus(event)\" "
              "style=\"height:22; width:306; \" />\r\n")
        << browser->ClassName();
  }
}

TEST_F(WebFileUploadTest, AttributesComeInTheStepOrderAndNeverAValue) {
  page_->positioning = cxptAbsolute;
  upload_->SetEnabled(false);
  upload_->SetShowHint(true);
  upload_->SetHint("Pick a file");
  // Device and Accept are set here but appear nowhere in the expected tag; they are stored with
  // the page and not written to the browser.
  upload_->SetDevice("camera");
  upload_->SetAccept("image/*");
  // An attribute added by hand comes after the event handlers and before the style, and an added
  // style attribute comes before the computed ones.
  upload_->AddAttribute("size", "40");
  upload_->AddStyleAttribute("color", "red");
  upload_->SetZIndex(3);
  EXPECT_EQ(RenderHTML(*upload_, &TcxWebBrowserIE::StaticClass()),
            "<input name=\"FileUpload\" type=\"file\" disabled title=\"Pick a file\" "
            "tabindex=\"2\" onblur=\"__onElementBlur(event)\" "
            "onfocus=\"__onElementFocus(event)\" size=\"40\" style=\"color: red; height:22; "
            "width:306; top:174; left:97; position:absolute; z-index:3; \" />\r\n");
}

TEST_F(WebFileUploadTest, DeviceAndAcceptAreStoredWhenSet) {
  InitializeControls();
  upload_->SetDevice("camera");
  upload_->SetAccept("image/*");
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(page_.get());
  // The binary stream is turned into text so that property names, values and their order can be
  // checked directly.
  const std::string text = ObjectBinaryToText(stream.View());
  const size_t first = text.find("object FileUpload: TcxWebFileUpload\n");
  ASSERT_NE(first, std::string::npos) << text;
  // TabOrder counts from 0, so the stored 1 belongs to the field written with tabindex="2".
  // Starting the search at the object's own line skips the button before it.
  EXPECT_NE(text.find("    TabOrder = 1\n    Device = 'camera'\n    Accept = 'image/*'\n", first),
            std::string::npos)
      << text;
  // Empty values are not stored.
  const size_t second = text.find("object FileUpload2");
  ASSERT_NE(second, std::string::npos);
  // FileUpload2 was added last, so the search from its line to the end of the text covers its own
  // properties.
  EXPECT_EQ(text.find("Device", second), std::string::npos) << text;

  // The copy starts without controls, so the field found below must have been created by the
  // reader.
  auto copy = MakeOwnerless<TTestPage>();
  TStringStream binary(std::string(stream.View()));
  TReader(binary).ReadRootComponent(copy.get());
  auto* read = As<TcxWebFileUpload>(copy->FindComponent("FileUpload"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Device(), "camera");
  EXPECT_EQ(read->Accept(), "image/*");
  FinalizeControls();
}

// A request being handled, with the body of a post from the upload page.
class WebFileUploadRequestTest : public WebFileUploadTest {
 protected:
  // Builds the whole form as a browser posts it: the first field with the given file, the second
  // left blank with an empty file name, and the button as a plain field.
  void Post(const std::string& firstFile, const std::string& data) {
    // The delimiter is the boundary from the header with two dashes in front; it has to match the
    // Content-Type set below.
    const std::string d = "--b0undary";
    request_.SetMethod("POST");
    request_.SetHeader("Content-Type", "multipart/form-data; boundary=b0undary");
    request_.SetBody(d + "\r\nContent-Disposition: form-data; name=\"FileUpload\"; filename=\"" +
                     firstFile + "\"\r\nContent-Type: text/plain\r\n\r\n" + data + "\r\n" + d +
                     "\r\nContent-Disposition: form-data; name=\"FileUpload2\"; filename=\"\"\r\n"
                     "Content-Type: application/octet-stream\r\n\r\n\r\n" +
                     d +
                     "\r\nContent-Disposition: form-data; name=\"UploadButton\"\r\n\r\n"
                     "Upload File\r\n" +
                     d + "--\r\n");
  }

  TTestWebRequest request_;
  // The response takes the request and the module list takes the factories, so the members must
  // stay in this order: they are initialized as declared.
  TTestWebResponse response_{request_};
  TWebModuleFactoryList factories_;
  TWebModuleList modules_{factories_};
};

TEST_F(WebFileUploadRequestTest, EachFieldSeesOnlyItsOwnPart) {
  Post("C:\\Documents and Settings\\u\\My Documents\\r.doc", "two\r\nlines");
  // The request is filled before the context is created, and the context stays alive while the
  // controls are asked for their files.
  TWebContext context(modules_, nullptr, response_, request_);
  EXPECT_TRUE(upload_->HasFile());
  EXPECT_FALSE(upload2_->HasFile());
  TWebFile* file = upload_->GetUploadedFile();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->FileName(), "r.doc");
  ASSERT_NE(file->Stream(), nullptr);
  std::string data(static_cast<size_t>(file->Stream()->Size()), '\0');
  // The stream is handed over standing at its end, so without going back to 0 there would be
  // nothing to read.
  file->Stream()->SetPosition(0);
  file->Stream()->ReadBuffer(data.data(), data.size());
  // The line break inside the data is content and comes back unchanged.
  EXPECT_EQ(data, "two\r\nlines");
  EXPECT_EQ(upload2_->GetUploadedFile(), nullptr);
}

TEST_F(WebFileUploadRequestTest, EveryCallExtractsTheFileAnew) {
  Post("a.txt", "hi");
  TWebContext context(modules_, nullptr, response_, request_);
  // Three calls in a row give the same result, so asking for the file does not use it up. For "hi"
  // the size is 2, and so is the position.
  for (int i = 0; i < 3; ++i) {
    TWebFile* file = upload_->GetUploadedFile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->FileName(), "a.txt");
    EXPECT_EQ(file->Stream()->Size(), 2);
    EXPECT_EQ(file->Stream()->Position(), 2);
  }
}

TEST_F(WebFileUploadRequestTest, RequestWithoutFileGivesNone) {
  {
    // The inner block ends this context before the request is changed and a second context is made
    // for it.
    TWebContext context(modules_, nullptr, response_, request_);  // a GET
    EXPECT_FALSE(upload_->HasFile());
    EXPECT_EQ(upload_->GetUploadedFile(), nullptr);
  }
  // An empty name and no data are what a browser posts when the user submits without choosing a
  // file.
  Post("", "");
  TWebContext context(modules_, nullptr, response_, request_);
  EXPECT_FALSE(upload_->HasFile());
  EXPECT_EQ(upload_->GetUploadedFile(), nullptr);
}

TEST_F(WebFileUploadRequestTest, OutsideARequestIsAProgrammingError) {
  // No context is created in this test, so there is no current request. Both calls throw, which
  // keeps this case apart from a request without a file, where they give false and null.
  EXPECT_THROW(upload_->HasFile(), EAssertionFailed);
  EXPECT_THROW(upload_->GetUploadedFile(), EAssertionFailed);
}

}  // namespace
}  // namespace qs::test
