/*
 * Feeds short source texts to Tokenize and checks the kind, value and place of the tokens that
 * come back. Malformed text must throw an ECompileError instead, carrying its number and place.
 * Lines and columns count from zero.
 */
#include <gtest/gtest.h>

#include "platform/script/vbscript/Lexer.h"

namespace qs::vbscript {
namespace {

TEST(VBScriptLexerTest, NumberLiteralsTakeTheSmallestSubtype) {
  struct Case {
    const char* text;
    TOleVarType type;
    double value;
  };
  // Decimal literals take the first of Smallint, Integer and Double that holds them. Hex literals
  // go by bit pattern, so &HFFFF fills 16 bits and is -1, while &H10000 needs an Integer. A
  // trailing & forces an Integer even for 255.
  const Case cases[] = {
      {"32767", vtSmallint, 32767},
      {"32768", vtInteger, 32768},
      {"2147483648", vtDouble, 2147483648.0},
      {"1.5E3", vtDouble, 1500},
      {".5", vtDouble, 0.5},
      {"&HFF", vtSmallint, 255},
      {"&HFFFF", vtSmallint, -1},
      {"&H10000", vtInteger, 65536},
      {"&HFFFFFFFF", vtInteger, -1},
      {"&O17", vtSmallint, 15},
      {"&HFF&", vtInteger, 255},
  };
  for (const Case& c : cases) {
    const std::vector<Token> tokens = Tokenize(c.text);
    ASSERT_EQ(tokens[0].Kind, TokenKind::kNumber) << c.text;
    EXPECT_EQ(tokens[0].Value.Type(), c.type) << c.text;
    // The value sits in a different part of the variant depending on its type, so the type decides
    // which accessor is read.
    const double value = c.type == vtDouble ? tokens[0].Value.FloatPart()
                                            : static_cast<double>(tokens[0].Value.IntegerPart());
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(VBScriptLexerTest, StringsCommentsContinuationsAndPlaces) {
  const std::vector<Token> tokens =
      Tokenize("a = \"say \"\"hi\"\"\" ' note\nRem all of this\nb _\n  = 1: c");
  // Guards the fixed indexes below, which go up to 9.
  ASSERT_GE(tokens.size(), 10u);
  EXPECT_EQ(tokens[2].Value.Text(), "say \"hi\"");
  EXPECT_EQ(tokens[3].Kind, TokenKind::kNewline);
  EXPECT_EQ(tokens[4].Kind, TokenKind::kNewline);  // the Rem line is all comment
  EXPECT_EQ(tokens[5].Text, "b");
  EXPECT_EQ(tokens[6].Text, "=");  // joined across the continuation
  EXPECT_EQ(tokens[6].Line, 3);
  EXPECT_EQ(tokens[6].Column, 2);
  EXPECT_EQ(tokens[8].Kind, TokenKind::kColon);
  EXPECT_EQ(tokens[9].Text, "c");
  EXPECT_TRUE(tokens[9].SpaceBefore);
}

TEST(VBScriptLexerTest, MalformedTokensAreCompileErrorsAtTheirPlace) {
  struct Case {
    const char* text;
    int number;
    int line;
    int column;
  };
  // The place is the start of the bad token, not where reading it failed. Nine hex digits exceed
  // 32 bits, 1e lacks its exponent digits, and the last underscore has no line to continue on.
  const Case cases[] = {
      {"x = \"open", 1033, 0, 4}, {"x = 1\ny = $", 1032, 1, 4}, {"x = &HFFFFFFFFF", 1031, 0, 4},
      {"x = 1e", 1031, 0, 4},     {"x = 1 _", 1032, 0, 6},
  };
  for (const Case& c : cases) {
    try {
      Tokenize(c.text);
      ADD_FAILURE() << c.text;
    } catch (const ECompileError& error) {
      EXPECT_EQ(error.Number(), c.number) << c.text;
      EXPECT_EQ(error.Line(), c.line) << c.text;
      EXPECT_EQ(error.Column(), c.column) << c.text;
    }
  }
}

}  // namespace
}  // namespace qs::vbscript
