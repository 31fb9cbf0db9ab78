#include "framework/render/Parser.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/rtl/Streams.h"

namespace qs {
namespace {

// A parser over its own copy of the text.
class Template {
 public:
  explicit Template(std::string text) : stream_(std::move(text)), parser_(stream_) {}
  TcxParser* operator->() { return &parser_; }
  TcxParser& operator*() { return parser_; }

 private:
  // Declared before the parser, which is constructed from it; members are initialized in the order
  // of declaration.
  TStringStream stream_;
  TcxParser parser_;
};

TEST(ParserTokens, WordsSeparatedByBlanksKeepTheBlanksInTheText) {
  Template t("a  b");
  EXPECT_TRUE(t->IsBOF());
  EXPECT_EQ(t->NextToken(), ptWord);
  EXPECT_EQ(t->GetText(), "a");
  EXPECT_EQ(t->NextToken(), ptWord);
  EXPECT_EQ(t->GetText(), "a  b");
  // The position counts the characters up to and including the current one, here "a", two blanks
  // and "b".
  EXPECT_EQ(t->SourcePos(), 4);
  EXPECT_EQ(t->NextToken(), ptEndOfText);
  EXPECT_TRUE(t->IsEOF());
  EXPECT_EQ(t->GetText(), "a  b");
  EXPECT_EQ(t->NextToken(), ptEndOfText);  // stays at the end
}

TEST(ParserTokens, EveryCharacterIsOneTokenOfItsKind) {
  Template t("<%=x_1 9\t\r\n\"");
  std::vector<TcxParserToken> tokens;
  while (t->NextToken() != ptEndOfText) tokens.push_back(t->Token());
  // Punctuation is returned as its character code: 60 is "<", 37 "%", 61 "=" and 34 the quote.
  // Letters and the underscore give ptWord, digits ptNumber, so "x_1" makes three tokens.
  const std::vector<TcxParserToken> expected = {60, 37, 61, ptWord, ptWord, ptNumber, ptNumber, 34};
  EXPECT_EQ(tokens, expected);
  EXPECT_EQ(t->GetText(), "<%=x_1 9\t\r\n\"");
}

TEST(ParserTokens, PrevTokenAtTheFirstCharacterGivesStartOfText) {
  Template t("a");
  t->NextToken();
  // Stepping back from the first character leads to the state before it, where further steps back
  // change nothing.
  EXPECT_EQ(t->PrevToken(), ptStartOfText);
  EXPECT_TRUE(t->IsBOF());
  EXPECT_EQ(t->GetText(), "");
  EXPECT_EQ(t->PrevToken(), ptStartOfText);
  EXPECT_EQ(t->NextToken(), ptWord);
  EXPECT_EQ(t->GetText(), "a");
}

TEST(ParserTokens, SteppingBackTakesOffWhatSteppingForwardAdded) {
  Template t(" <% x \r\n%>");
  // The state before the first token is recorded too, so the way back can be checked down to the
  // start.
  std::vector<std::string> forward = {t->GetText()};
  std::vector<int64_t> positions = {t->SourcePos()};
  while (t->NextToken() != ptEndOfText) {
    forward.push_back(t->GetText());
    positions.push_back(t->SourcePos());
  }
  EXPECT_EQ(t->GetText(), " <% x \r\n%>");
  // Back from the end: each token shows the text it showed on the way forward.
  for (size_t i = forward.size(); i-- > 0;) {
    // The first step leaves the end of the text and comes to the last token, which is the last
    // entry recorded.
    t->PrevToken();
    EXPECT_EQ(t->GetText(), forward[i]) << i;
    EXPECT_EQ(t->SourcePos(), positions[i]) << i;
  }
  EXPECT_TRUE(t->IsBOF());
}

TEST(ParserTokens, LinesAreCountedOverSkippedBlanksBothWays) {
  Template t("a\nb\n\n c");
  t->NextToken();
  EXPECT_EQ(t->SourceLine(), 1);
  t->NextToken();
  EXPECT_EQ(t->SourceLine(), 2);
  t->NextToken();
  // The two breaks before "c" are skipped as blanks but still counted, so the line goes from 2 to
  // 4, and back to 2 below.
  EXPECT_EQ(t->SourceLine(), 4);
  t->PrevToken();
  EXPECT_EQ(t->SourceLine(), 2);
  t->Reset();
  EXPECT_EQ(t->SourceLine(), 1);
  EXPECT_EQ(t->GetText(), "");
  EXPECT_TRUE(t->IsBOF());
}

TEST(ParserSkipTo, StopsOnTheCharacterWithEverythingBeforeItPassedOver) {
  Template t("ab c\r\n<%x");
  EXPECT_EQ(t->SkipTo('<'), '<');
  EXPECT_EQ(t->GetText(), "ab c\r\n<");
  EXPECT_EQ(t->SourcePos(), 7);
  // Already on it: no move.
  EXPECT_EQ(t->SkipTo('<'), '<');
  EXPECT_EQ(t->GetText(), "ab c\r\n<");
  // The producer's pattern: take the literal, then go on with an empty text.
  t->ClearText();
  // Only the collected text is dropped. The parser stays on "<", so the next token is the
  // character after it.
  EXPECT_EQ(t->TextLength(), 0);
  EXPECT_EQ(t->NextToken(), '%');
  EXPECT_EQ(t->GetText(), "%");
}

TEST(ParserSkipTo, WithoutTheCharacterEndsAtEndOfTextWithTheRestPassedOver) {
  const std::string longText(5000, 'x');
  Template t("head " + longText + " tail");
  t->NextToken();
  t->ClearText();
  EXPECT_EQ(t->SkipTo('<'), ptEndOfText);
  EXPECT_EQ(t->GetText(), "ead " + longText + " tail");
  EXPECT_EQ(t->SkipTo('<'), ptEndOfText);
  // The "h" went with ClearText. What is left is "ead " with 4 characters, the 5000, and " tail"
  // with 5.
  EXPECT_EQ(t->TextLength(), static_cast<int64_t>(longText.size()) + 9);
}

TEST(ParserReadWord, ReadsTheRunAndLeavesTheTokenOnTheCharacterAfterIt) {
  Template t("serverscript=JScript");
  t->NextToken();
  EXPECT_EQ(t->ReadWord(), "serverscript");
  // The token already shows the "=", while text and position still end with the word. NextToken
  // therefore returns the "=" once more instead of passing over it.
  EXPECT_EQ(t->Token(), 61);
  EXPECT_EQ(t->GetText(), "serverscript");
  EXPECT_EQ(t->SourcePos(), 12);  // on the last character of the run
  EXPECT_EQ(t->NextToken(), '=');
  EXPECT_EQ(t->NextToken(), ptWord);
  // A word that ends exactly at the end of the text.
  EXPECT_EQ(t->ReadWord(), "JScript");
  EXPECT_TRUE(t->IsEOF());
  EXPECT_EQ(t->GetText(), "serverscript=JScript");
  // From the end of the text a step back goes to the last character, which belongs to the text, so
  // nothing is taken off.
  EXPECT_EQ(t->PrevToken(), ptWord);
  EXPECT_EQ(t->GetText(), "serverscript=JScript");
}

TEST(ParserReadWord, NumbersStartWordsAndOtherTokensReadNothing) {
  Template t("2abc_9 <x");
  t->NextToken();
  EXPECT_EQ(t->Token(), ptNumber);
  EXPECT_EQ(t->ReadWord(), "2abc_9");
  // NextToken skips blanks, but after ReadWord a blank can be the current token.
  EXPECT_EQ(t->Token(), ' ');
  EXPECT_EQ(t->ReadWord(), "");  // the token is no longer a word
  EXPECT_EQ(t->NextToken(), '<');
  EXPECT_EQ(t->ReadWord(), "");
  EXPECT_EQ(t->GetText(), "2abc_9 <");
  EXPECT_EQ(t->SourcePos(), 8);

  Template fresh("abc");
  EXPECT_EQ(fresh->ReadWord(), "");  // before the first character
  EXPECT_TRUE(fresh->IsBOF());
}

// NUL, 1, 3 and 6 share their codes with the token kinds: as tokens they must not pass for the
// end, a word, a number or the start.
TEST(ParserControlCharacters, ThoseWithTheCodeOfATokenKindReadAsBlanks) {
  for (char kindCode : {'\0', '\1', '\3', '\6'}) {
    const std::string c(1, kindCode);
    Template scanned("a" + c + "b<");
    scanned->NextToken();
    EXPECT_EQ(scanned->SkipTo('<'), '<') << int(kindCode);
    EXPECT_EQ(scanned->GetText(), "a" + c + "b<") << int(kindCode);

    Template word("ab" + c + "c");
    word->NextToken();
    EXPECT_EQ(word->ReadWord(), "ab") << int(kindCode);
    EXPECT_EQ(word->Token(), ' ') << int(kindCode);
    EXPECT_FALSE(word->IsEOF() || word->IsBOF()) << int(kindCode);
    EXPECT_EQ(word->NextToken(), ptWord) << int(kindCode);
    EXPECT_EQ(word->GetText(), "ab" + c + "c") << int(kindCode);
  }
}

// Reading forwards in any mix of steps, scans and words gets to the end of any bytes, each step
// moving on, with every byte passed over.
TEST(ParserControlCharacters, AnyBytesAreReadToTheEndWithEveryBytePassedOver) {
  std::mt19937 random(20270103);
  for (int round = 0; round < 50; ++round) {
    std::string bytes(1 + random() % 600, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    Template t(bytes);
    size_t steps = 0;
    while (!t->IsEOF() && steps++ <= bytes.size()) {
      if (t->Token() == ptWord || t->Token() == ptNumber) t->ReadWord();
      const char stop = "<\"'%"[random() % 4];
      if (random() % 2 == 0 || t->Token() == static_cast<TcxParserToken>(stop)) {
        t->NextToken();
      } else {
        t->SkipTo(stop);
      }
    }
    EXPECT_TRUE(t->IsEOF()) << "round " << round << ": stuck at " << t->SourcePos();
    EXPECT_EQ(t->GetText(), bytes) << "round " << round;
  }
}

TEST(ParserSource, ReadsTheWholeStreamFromItsStart) {
  TStringStream stream("xy");
  // The stream stands at its end, so the parser finds the text only by going back to the start.
  stream.SetPosition(2);
  TcxParser parser(stream);
  EXPECT_EQ(parser.NextToken(), ptWord);
  EXPECT_EQ(parser.ReadWord(), "xy");

  TStringStream empty;
  TcxParser none(empty);
  EXPECT_EQ(none.NextToken(), ptEndOfText);
  EXPECT_EQ(none.GetText(), "");
  EXPECT_EQ(none.SkipTo('<'), ptEndOfText);
}

}  // namespace
}  // namespace qs
