// Writes the page of the text measurement browser test: captions as a label writes them, in the
// framework's default web font at 8, 10 and 11 points, regular and bold, each in a block that
// carries the font's own style and the width the server measures for the caption.
//
//   text_metrics_page DIR   writes DIR/text-metrics.html
#include <fstream>
#include <iostream>
#include <string>

#include "framework/controls/WebLabel.h"
#include "framework/render/Fonts.h"
#include "framework/render/HTMLTextBuilder.h"
#include "framework/render/TextMeasurement.h"
#include "platform/rtl/Exceptions.h"
#include "tests/framework/controls/ControlsTestPage.h"

namespace qs {
namespace {

// Captions like an application's: kerning pairs (AV, To, Wa, Ty, L'), ligatures (fi, fl),
// digits, punctuation, runs of spaces and line breaks.
constexpr const char* kCaptions[] = {
    "Upload a file",
    "Second File Uploaded",
    "AVATAR Tower",
    "To: Yves Tavernier",
    "Wave of Type",
    "L'Avenue, Tokyo",
    "Total: 1,234.50 (VAT 7%)",
    "Date: 03/01/2027 - 21:45",
    "office fly-fishing",
    "Your name?",
    "Files: 10 of 12 [ok]!",
    "two  spaces",
    "First line\r\nSecond line",
    "Name\n\nAddress",
    "Tab\there\r",
};

constexpr int kPointSizes[] = {8, 10, 11};

void WriteCase(TcxHTMLTextBuilder& b, test::TTestPage& page, const TcxWebFont& font,
               const char* caption) {
  auto* label = page.Add<TcxWebLabel>("Label" + std::to_string(page.ComponentCount()));
  label->SetCaption(caption);
  b.WriteBeginTag(TcxHTMLTagDiv, true, true);
  b.WriteAttribute(aClass, "case");
  b.WriteCustomAttribute(
      "data-font", std::to_string(font.Size()->Value()) + "pt" + (font.Bold() ? " bold" : ""));
  b.WriteCustomAttribute("data-measured", std::to_string(GetTextWidth(caption, font)));
  font.WriteFontStyle(b);
  label->WriteHTML(b);
  b.WriteEndTag(TcxHTMLTagDiv, true, true);
}

std::string Page() {
  auto page = MakeOwnerless<test::TTestPage>();
  page->SetName("TextMetrics");
  page->positioning = cxptFlow;
  TcxHTMLTextBuilder b(&TcxWebBrowserIE::StaticClass());
  b.WriteText("<html>\r\n<head>\r\n<title>Text metrics</title>\r\n</head>\r\n<body>", false, true);
  for (int points : kPointSizes) {
    for (bool bold : {false, true}) {
      TcxWebFont font;
      font.Assign(&DefaultWebFont());
      font.Size()->SetValue(points);
      if (bold) font.SetBold(true);
      for (const char* caption : kCaptions) WriteCase(b, *page, font, caption);
    }
  }
  b.WriteText("</body>\r\n</html>", false, true);
  b.Finish();
  return b.Text();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out.flush()) throw EStreamError("Cannot write " + path);
}

}  // namespace
}  // namespace qs

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: text_metrics_page DIR\n";
    return 2;
  }
  try {
    qs::WriteFile(std::string(argv[1]) + "/text-metrics.html", qs::Page());
  } catch (const std::exception& e) {
    std::cerr << "text_metrics_page: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
