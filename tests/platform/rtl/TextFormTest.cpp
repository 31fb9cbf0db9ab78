/*
 * Checks the converters between the text form of a component design and its binary stream, in both
 * directions. Text cases are wrapped into a one-property object, converted, and compared as hex
 * with bytes assembled by hand; error cases compare the exact exception message, including the
 * line number. The round trip tests then feed one direction's output to the other, so they rely on
 * the byte-level tests to show that the two do not merely agree on a wrong format. The last test
 * applies seeded random edits and accepts only a successful conversion or the converter's own
 * exception type.
 */
#include "platform/rtl/TextForm.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

namespace qs {
namespace {

using namespace std::string_literals;

// A short string of the binary format: length byte, bytes.
std::string Str(std::string_view text) {
  // The length must fit one byte: 255 is the largest usable size, and 256 would wrap to a length
  // of 0.
  return static_cast<char>(text.size()) + std::string(text);
}

// The binary form of "object A: TA" with the given property bytes and no children.
std::string WithProperties(const std::string& properties) {
  // The first zero ends the property list and the second ends the list of children. The s suffix
  // is needed because a plain literal would stop at the first zero and add nothing.
  return "TPF0" + Str("TA") + Str("A") + properties + "\0\0"s;
}

std::string FormWith(const std::string& property) {
  return "object A: TA\n  " + property + "\nend\n";
}

// Makes bytes comparable as printable text, so a failed check shows where two streams differ.
std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  // Going through unsigned char keeps bytes from 0x80 up non-negative, so both digit indexes stay
  // within 0 to 15: 0xAB gives 10 and 11, printed as "AB ".
  for (unsigned char c : bytes) hex += {kDigits[c >> 4], kDigits[c & 15], ' '};
  return hex;
}

// The header test reuses this type with a whole component as text and the complete stream as
// bytes.
struct ValueCase {
  std::string text;
  std::string bytes;  // the value: type byte and data
};

TEST(TextFormToBinary, WritesEachValueInTheWritersForm) {
  // Integers take the narrowest signed form, low byte first: 128 does not fit a signed byte and
  // becomes 03 80 00, while $FFFFFFFFFFFFFFFF is read as -1 and becomes 02 FF. The suffix c stores
  // ten-thousandths, so 1.5c is 15000, or 98 3A. A character above 255 switches the string to type
  // 12, whose length counts UTF-16 units: #128512 is one character but two units, 3D D8 00 DE. An
  // item index such as [3] is written as an integer value ahead of the item's 01 byte.
  const ValueCase cases[] = {
      {"0", "\x02\x00"s},
      {"127", "\x02\x7F"s},
      {"-128", "\x02\x80"s},
      {"128", "\x03\x80\x00"s},
      {"-32769", "\x04\xFF\x7F\xFF\xFF"s},
      {"$FF", "\x03\xFF\x00"s},
      {"-$10", "\x02\xF0"s},
      {"$FFFFFFFFFFFFFFFF", "\x02\xFF"s},
      {"4294967296", "\x13\x00\x00\x00\x00\x01\x00\x00\x00"s},
      {"1.5", "\x05\x00\x00\x00\x00\x00\x00\x00\xC0\xFF\x3F"s},
      {"-2.0E3", "\x05\x00\x00\x00\x00\x00\x00\x00\xFA\x09\xC0"s},
      {"1.5s", "\x0F\x00\x00\xC0\x3F"s},
      {"1.5c", "\x10\x98\x3A\x00\x00\x00\x00\x00\x00"s},
      {"12.34565c", "\x10\x41\xE2\x01\x00\x00\x00\x00\x00"s},  // rounded half away from zero
      {"-0.00005c", "\x10\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s},
      {"1e2c", "\x10\x40\x42\x0F\x00\x00\x00\x00\x00"s},
      {"1.5d", "\x11\x00\x00\x00\x00\x00\x00\xF8\x3F"s},
      {"''", "\x06\x00"s},
      {"'It''s'#13#10'x' +\n    ' y'", "\x06\x09It's\r\nx y"s},
      {"#$41#66", "\x06" + Str("AB")},
      {"'caf'#233", "\x06" + Str("caf\xE9")},
      {"'a'#8364", "\x12\x02\x00\x00\x00\x61\x00\xAC\x20"s},
      {"#233 + #8364", "\x12\x02\x00\x00\x00\xE9\x00\xAC\x20"s},
      {"#128512", "\x12\x02\x00\x00\x00\x3D\xD8\x00\xDE"s},
      {"'" + std::string(300, 'x') + "'", "\x0C\x2C\x01\x00\x00"s + std::string(300, 'x')},
      {"Owner.Component", "\x07\x0FOwner.Component"s},
      {"true", "\x09"s},
      {"FALSE", "\x08"s},
      {"nil", "\x0D"s},
      {"Null", "\x00"s},
      {"[a, bb]", "\x0B" + Str("a") + Str("bb") + "\x00"s},
      {"[]", "\x0B\x00"s},
      {"(1 'a'\n  (2))", "\x01\x02\x01\x06" + Str("a") + "\x01\x02\x02\x00\x00"s},
      {"()", "\x01\x00"s},
      {"<\n item\n  A = 1\n end\n item [3]\n end>",
       "\x0E\x01" + Str("A") + "\x02\x01\x00\x02\x03\x01\x00\x00"s},
      {"<>", "\x0E\x00"s},
      {"{0102ab\n    FF}", "\x0A\x04\x00\x00\x00\x01\x02\xAB\xFF"s},
      {"{}", "\x0A\x00\x00\x00\x00"s},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Comparing the complete stream also catches a value that is right itself but leaves the
    // header or the closing zeros damaged.
    EXPECT_EQ(Hex(ObjectTextToBinary(FormWith("P = " + c.text))),
              Hex(WithProperties(Str("P") + c.bytes)));
  }
}

TEST(TextFormToBinary, WritesComponentHeadersWithPrefixes) {
  // The prefix byte is F0 plus flags: 1 for inherited, 2 for a position, 4 for inline. An inline
  // component with a position therefore gets F6, followed by the position as an ordinary integer
  // value; -300 is stored as 03 D4 FE. A missing name still takes its place as an empty string,
  // and keywords match in either case.
  const ValueCase cases[] = {
      {"object TA\nend", "TPF0" + Str("TA") + Str("") + "\x00\x00"s},
      {"inherited A: TA\nend", "TPF0\xF1" + Str("TA") + Str("A") + "\x00\x00"s},
      {"inline A: TA [2]\nend", "TPF0\xF6\x02\x02" + Str("TA") + Str("A") + "\x00\x00"s},
      {"OBJECT A: TA [-300]\nEND", "TPF0\xF2\x03\xD4\xFE" + Str("TA") + Str("A") + "\x00\x00"s},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Hex(ObjectTextToBinary(c.text)), Hex(c.bytes));
  }
}

// The line breaks in Caption and Data differ from what the binary-to-text direction prints, so
// this text can be checked for equal bytes after a round trip but not for equal text.
const char* const kExample = R"(object It: TIt
  OldCreateOrder = True
  Left = 50
  Caption = 'It''s'#13#10'next line' + 
    ' continued'
  Font.Name = 'Arial'
  Ratio = 1.5
  Options = [wcoA, wcoB]
  Items = <
    item
      Caption = 'x'
    end
    item
    end>
  Lines.Strings = (
    'a'
    'b')
  Data = {
    0102AB
    FF}
  OnActivate = cxWebPageModuleActivate
  object UploadButton: TcxWebButton
    Left = 97
  end
end
)";

TEST(TextFormToBinary, ConvertsTheExampleDesignFromStreamToStream) {
  // The pieces of Caption are joined into one string of 25 bytes, with no trace of the line break
  // in the source. At the end, the three zeros after Left = 97 close the button's properties, the
  // button's children and the children of the outer object.
  std::string expected =
      "TPF0" + Str("TIt") + Str("It") + Str("OldCreateOrder") + "\x09" + Str("Left") + "\x02\x32" +
      Str("Caption") + "\x06" + Str("It's\r\nnext line continued") + Str("Font.Name") + "\x06" +
      Str("Arial") + Str("Ratio") + "\x05\x00\x00\x00\x00\x00\x00\x00\xC0\xFF\x3F"s +
      Str("Options") + "\x0B" + Str("wcoA") + Str("wcoB") + "\x00"s + Str("Items") + "\x0E\x01" +
      Str("Caption") + "\x06" + Str("x") + "\x00\x01\x00\x00"s + Str("Lines.Strings") + "\x01\x06" +
      Str("a") + "\x06" + Str("b") + "\x00"s + Str("Data") +
      "\x0A\x04\x00\x00\x00\x01\x02\xAB\xFF"s + Str("OnActivate") + "\x07" +
      Str("cxWebPageModuleActivate") + "\x00"s + Str("TcxWebButton") + Str("UploadButton") +
      Str("Left") + "\x02\x61\x00\x00\x00"s;
  TStringStream input("garbage before the position\n"s + kExample);
  // The garbage line is 28 characters long including its newline, so conversion has to start at
  // the current position and not at the beginning of the stream.
  input.SetPosition(28);
  TMemoryStream output;
  // These two bytes must survive, which shows that the result is written from the output's current
  // position onward.
  output.WriteBuffer("xy", 2);
  ObjectTextToBinary(input, output);
  EXPECT_EQ(Hex(output.View()), Hex("xy" + expected));
}

// The text field holds a binary stream instead when the damaged-binary test uses this type.
struct ErrorCase {
  std::string text;
  std::string message;
};

TEST(TextFormToBinary, RejectsMalformedTextNamingTheLine) {
  const ErrorCase cases[] = {
      {"", "''object'' expected on line 1"},
      {"\n\nthing A: TA\nend", "''object'' expected on line 3"},
      {"object 1: TA\nend", "Identifier expected on line 1"},
      {"object A: T.A\nend", "Identifier expected on line 1"},
      {"object A: TA [x]\nend", "Number expected on line 1"},
      {"object A: TA [4294967296]\nend", "'4294967296' is not a valid integer value on line 1"},
      {"object A: TA [1\nend", "'']'' expected on line 2"},
      {"object A: TA\n  Left 5\nend", "''='' expected on line 2"},
      {"object A: TA\n  Left = 1\n", "Identifier expected on line 3"},
      {"object A: TA\n  " + std::string(256, 'L') + " = 1\nend", "Identifier too long on line 2"},
      {FormWith("P = ;"), "Invalid property value on line 2"},
      {FormWith("P = - 1"), "Invalid property value on line 2"},
      {FormWith("P = 'abc\n"), "Unterminated string on line 2"},
      {FormWith("P = 'a' +\n  5"), "String expected on line 3"},
      {FormWith("P = #"), "Number expected on line 2"},
      {FormWith("P = #$"), "Number expected on line 2"},
      {FormWith("P = #1114112"), "Invalid string constant on line 2"},
      {FormWith("P = 12abc"), "'12abc' is not a valid integer value on line 2"},
      {FormWith("P = 1.x"), "'1.x' is not a valid integer value on line 2"},
      {FormWith("P = 1.5x"), "'1.5x' is not a valid floating point value on line 2"},
      {FormWith("P = 99999999999999999999"),
       "'99999999999999999999' is not a valid integer value on line 2"},
      {FormWith("P = $10000000000000000"),
       "'$10000000000000000' is not a valid integer value on line 2"},
      {FormWith("P = $"), "'$' is not a valid integer value on line 2"},
      {FormWith("P = 1e400"), "'1e400' is not a valid floating point value on line 2"},
      {FormWith("P = 1e39s"), "'1e39' is not a valid floating point value on line 2"},
      {FormWith("P = 922337203685478c"),
       "'922337203685478' is not a valid floating point value on line 2"},
      {FormWith("P = [a b]"), "'']'' expected on line 2"},
      {FormWith("P = [a,]"), "Identifier expected on line 2"},
      {FormWith("P = [a.b]"), "Identifier expected on line 2"},
      {"object A: TA\n  P = (1 2\n", "'')'' expected on line 3"},
      {FormWith("P = <\n  foo\n  end>"), "''item'' expected on line 3"},
      {FormWith("P = <\n  item [x]\n  end>"), "Number expected on line 3"},
      {FormWith("P = {0\n  1 2}"), "Invalid binary value on line 3"},
      {FormWith("P = {0G}"), "Invalid binary value on line 2"},
      {"object A: TA\n  P = {00", "Invalid binary value on line 2"},
      {"object A: TA\n  object B: TB\n  end\n  Left = 1\nend", "''end'' expected on line 4"},
      {"object A: TA\nend\nobject", "End of file expected on line 3"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ObjectTextToBinary(c.text);
      // Records a failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const EParserError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(TextFormToBinary, WritesNothingOnError) {
  // The bad value comes after a valid header line, so output written while parsing would already
  // contain that header when the error is raised.
  TStringStream input(FormWith("P = ;"));
  TMemoryStream output;
  EXPECT_THROW(ObjectTextToBinary(input, output), EParserError);
  EXPECT_EQ(output.Size(), 0);
}

TEST(TextFormToBinary, LimitsNesting) {
  std::string deepObjects;
  for (int i = 0; i < 1000; ++i) deepObjects += "object TA\n";
  // At this depth a parser that recursed without a limit could exhaust the stack and end the whole
  // test run, so the limit has to apply to lists as well as to objects and collections.
  std::string deepLists = FormWith("P = " + std::string(100000, '(') + "\n");
  std::string deepCollections = "object A: TA\n  P = ";
  for (int i = 0; i < 1000; ++i) deepCollections += "<item P = ";
  const ErrorCase cases[] = {{deepObjects, "Nesting too deep on line 129"},
                             {deepLists, "Nesting too deep on line 2"},
                             {deepCollections, "Nesting too deep on line 2"}};
  for (const ErrorCase& c : cases) {
    try {
      ObjectTextToBinary(c.text);
      ADD_FAILURE() << "no error";
    } catch (const EParserError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // A depth of 100 stays below the limit. The size adds up as 4 for the signature, 3 for the
  // class, 2 for the object name, 2 for the property name, one opening and one closing byte per
  // list, and 2 closing zeros.
  std::string nested = FormWith("P = " + std::string(100, '(') + std::string(100, ')'));
  EXPECT_EQ(ObjectTextToBinary(nested).size(), 4 + 3 + 2 + 2 + 200 + 2);
}

// Every kind of value, written exactly as the binary-to-text direction lays it out.
std::string RichSample() {
  // Any change to the printed layout has to be mirrored here. Strings break after 64 characters
  // and binary data after 32 bytes, so Long and Data each run just past one line. Whole numbers
  // keep their ".0", since 100 alone would be read back as an integer. The final \x65 is the
  // letter e, escaped because a plain e would be taken as another digit of the preceding hex
  // escape.
  return "inherited It: TIt [1]\n"
         "  OldCreateOrder = True\n"
         "  Left = 50\n"
         "  Big = -4294967296\n"
         "  Caption = 'It''s'#13#10'next line'#9'continued'\n"
         "  Font.Name = 'Gr\xC3\xB6\xC3\x9F\x65'\n"
         "  Ratio = 1.5\n"
         "  Whole = 100.0\n"
         "  Tiny = -1e-300\n"
         "  Scale = 0.25s\n"
         "  Price = 12.3456c\n"
         "  Debt = -3.0c\n"
         "  Stamp = 45000.5d\n"
         "  Euro = 'Price '#8364' '#128512#233\n"
         "  Empty = ''\n"
         "  Long = '" +
         std::string(64, 'a') +
         "' +\n"
         "    'bcd'\n"
         "  Options = [wcoA, wcoB]\n"
         "  NoOptions = []\n"
         "  Link = Owner.Component\n"
         "  Nothing = nil\n"
         "  Missing = Null\n"
         "  Off = False\n"
         "  Items = <\n"
         "    item\n"
         "      Caption = 'x'\n"
         "      Sub = <\n"
         "        item [2]\n"
         "          Value = 7\n"
         "        end>\n"
         "    end\n"
         "    item\n"
         "    end>\n"
         "  NoItems = <>\n"
         "  Lines.Strings = (\n"
         "    'a'\n"
         "    (\n"
         "      1\n"
         "      -2)\n"
         "    'b')\n"
         "  NoLines = ()\n"
         "  Data = {\n"
         "    000102030405060708090A0B0C0D0E0F000102030405060708090A0B0C0D0E0F\n"
         "    FF}\n"
         "  NoData = {}\n"
         "  OnActivate = cxWebPageModuleActivate\n"
         "  object UploadButton: TcxWebButton\n"
         "    Left = 97\n"
         "    inline Frame: TFrame [0]\n"
         "    end\n"
         "  end\n"
         "  object TAnonymous\n"
         "  end\n"
         "end\n";
}

TEST(TextFormRoundTrip, PrintsTheCanonicalLayoutBackExactly) {
  std::string binary = ObjectTextToBinary(RichSample());
  TStringStream input(binary);
  TStringStream output;
  ObjectBinaryToText(input, output);
  EXPECT_EQ(output.DataString(), RichSample());
  // The reader must stop exactly at the end of the component, having consumed the closing zeros
  // too.
  EXPECT_EQ(input.Position(), static_cast<int64_t>(binary.size()));
}

TEST(TextFormRoundTrip, TextBinaryTextBinaryKeepsTheBytes) {
  for (const std::string& text : {RichSample(), std::string(kExample)}) {
    std::string binary = ObjectTextToBinary(text);
    std::string again = ObjectTextToBinary(ObjectBinaryToText(binary));
    EXPECT_EQ(Hex(again), Hex(binary));
  }
  // Wide text of more than a line ends up continued as well.
  std::string wide = FormWith("P = '" + std::string(100, 'w') + "'#8364");
  std::string binary = ObjectTextToBinary(wide);
  std::string text = ObjectBinaryToText(binary);
  // The break is followed by four spaces, two more than the property's own indentation.
  EXPECT_NE(text.find("' +\n    '"), std::string::npos) << text;
  EXPECT_EQ(Hex(ObjectTextToBinary(text)), Hex(binary));
}

TEST(TextFormToText, PrintsStringsFromOtherWriters) {
  // TWriter may store texts the text direction never produces: UTF-8 strings, wide strings
  // without wide characters, unpaired surrogates, integers wider than needed.
  std::string binary =
      WithProperties(Str("U") + "\x14\x03\x00\x00\x00\x61\x01\x7A"s + Str("W") +
                     "\x12\x02\x00\x00\x00\x41\x00\xE9\x00"s + Str("S") +
                     "\x12\x01\x00\x00\x00\x00\xD8"s + Str("I") + "\x04\x05\x00\x00\x00"s);
  EXPECT_EQ(ObjectBinaryToText(binary),
            "object A: TA\n  U = 'a'#1'z'\n  W = 'A'#233\n  S = #55296\n  I = 5\nend\n");
}

TEST(TextFormToText, RejectsDamagedBinary) {
  std::string binary = ObjectTextToBinary(RichSample());
  // Cuts the stream at each possible length short of the full one, so the input ends once inside
  // or before every part of the format.
  for (size_t size = 0; size < binary.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_THROW(ObjectBinaryToText(binary.substr(0, size)), EReadError);
  }
  // Covers an unknown type byte, an item index and a component position that are not integers, and
  // an infinite number, which has no text form. The two FFFFFFFF lengths are followed by a single
  // byte and must end as read errors. The last case opens 100000 lists and has to be stopped by a
  // depth limit.
  const ErrorCase cases[] = {
      {"TPF1" + Str("TA") + Str("A") + "\0\0"s, "Invalid stream format"},
      {WithProperties(Str("P") + "\x15"), "Invalid stream format"},
      {WithProperties(Str("P") + "\x0E\x07\x01"s), "Invalid stream format"},
      {WithProperties(Str("P") + "\x05\x00\x00\x00\x00\x00\x00\x00\x80\xFF\x7F"s),
       "Invalid stream format"},
      {WithProperties(Str("P") + "\x0C\xFF\xFF\xFF\xFF\x61"s), "Stream read error"},
      {WithProperties(Str("P") + "\x12\xFF\xFF\xFF\xFF\x61"s), "Stream read error"},
      {"TPF0\xF2\x06"s, "Invalid stream format"},
      {WithProperties(Str("P") + std::string(100000, '\x01')), "Invalid stream format"},
  };
  for (const ErrorCase& c : cases) {
    // The trace is cut to 40 bytes because one case is 100000 bytes long.
    SCOPED_TRACE(Hex(c.text.substr(0, 40)));
    try {
      ObjectBinaryToText(c.text);
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

// Random damage to text and binary never gets past the converters' own errors, and any text
// that converts survives the round trip.
TEST(TextFormRobustness, RandomMutationsRaiseOnlyConversionErrors) {
  // The fixed seed makes each run apply the same edits, so a failure can be reproduced.
  std::mt19937 random(20240607);
  const std::string pieces[] = {"'",      "#",    "$",   "-",  "+",   "(",   ")", "<",   ">",
                                "[",      "]",    "{",   "}",  "=",   ":",   ".", ",",   "\n",
                                " ",      "0",    "9",   "e",  "s",   "c",   "d", "end", "item",
                                "object", "#300", "1.5", "''", "\0"s, "\xFF"};
  const std::string sources[] = {RichSample(), kExample};
  int converted = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string text = sources[round % 2];
    int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      // The extra 1 lets an edit land at the very end of the text; insert, erase and replace all
      // accept a position equal to the size.
      size_t at = random() % (text.size() + 1);
      const std::string& piece = pieces[random() % std::size(pieces)];
      switch (random() % 3) {
        case 0:
          text.insert(at, piece);
          break;
        case 1:
          text.erase(at, 1 + random() % 8);
          break;
        default:
          text.replace(at, 1, piece);
      }
    }
    std::string binary;
    try {
      binary = ObjectTextToBinary(text);
    } catch (const EParserError&) {
      // A refusal is a valid outcome here. An exception of another type is not caught and fails
      // the test.
      continue;
    }
    ++converted;
    // Compares bytes and not text, since a mutated text need not be in the printed layout.
    ASSERT_EQ(Hex(ObjectTextToBinary(ObjectBinaryToText(binary))), Hex(binary)) << text;
  }
  EXPECT_GT(converted, 100);  // the mutations must leave enough valid texts to check

  std::string binary = ObjectTextToBinary(RichSample());
  for (int round = 0; round < 4000; ++round) {
    std::string damaged = binary;
    int edits = 1 + static_cast<int>(random() % 4);
    // Bytes are overwritten, never added or removed. The damaged stream may still be readable, so
    // the result is ignored and only the type of a raised exception matters.
    for (int e = 0; e < edits; ++e)
      damaged[random() % damaged.size()] = static_cast<char>(random());
    try {
      ObjectBinaryToText(damaged);
    } catch (const EReadError&) {
    }
  }
}

}  // namespace
}  // namespace qs
