/*
 * Checks component streaming by taking one form description through text, binary and live objects
 * and back, then feeding the reader bad, cut and damaged input. The text form goes through the
 * converter to binary, the reader builds a component tree from that, and the writer turns the tree
 * back into bytes that can be compared. ReadRoot and WriteRoot carry the two object-side steps for
 * the round-trip, truncation and mutation tests. The reader finds classes by name, so the fixture
 * registers the test classes before the first test runs.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/GlobalLoading.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TextForm.h"
#include "platform/rtl/Writer.h"
#include "tests/platform/rtl/StreamFixtures.h"

namespace qs::test {
namespace {

// Properties in declaration order, so that the converter's bytes equal the writer's.
constexpr const char* kDesign = R"(object Module1: TTestModule
  Tag = 7
  object Panel: TTestControl
    Caption = 'Panel'
    Left = 10
    Items = <>
    object Button: TTestControl
      Caption = 'It''s a button'
      Left = 20
      Width = 75
      Visible = False
      Align = taRight
      Options = [toBold, toUnderline]
      Ratio = 1.5
      Scale = 0.25s
      Big = 5000000000
      Letter = 'x'
      WideLetter = #8364
      Wide = 'price '#8364
      Data = 'variant text'
      Font.Name = 'Courier'
      Font.Size = 12
      Items = <
        item
          Caption = 'first'
        end
        item
          Caption = 'second'
          Value = 2
        end>
      Next = Panel
      OnClick = ControlClick
      Color = clRed
      AnUncommonlyLongPropertyName = 3
      Attributes = {
        0102FF}
    end
  end
  object Timer1: TTestTimer
    Left = 48
    Top = 16
  end
  object Long1: TTestTimerWithAVeryLongClassName
  end
end
)";

// The bytes are copied out while the writer is still alive, so this relies on WriteRootComponent
// having passed everything on to the stream. The result must be a copy, because the memory stream
// dies on return.
std::string WriteRoot(TComponent* root) {
  TMemoryStream out;
  TWriter writer(out);
  writer.WriteRootComponent(root);
  return std::string(out.View());
}

// The stream and the reader end with this call, so the returned tree must not depend on either.
// The caller owns the root and, through it, the components that the root owns.
TComponentPtr<TComponent> ReadRoot(const std::string& binary) {
  TStringStream in(binary);
  TReader reader(in);
  return reader.ReadNewRootComponent();
}

class ComponentStream : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, not before each test.
  static void SetUpTestSuite() { RegisterTestClasses(); }
};

TEST_F(ComponentStream, TextToBinaryToObjectsToBinaryIsByteIdentical) {
  std::string binary = ObjectTextToBinary(kDesign);
  TComponentPtr<TComponent> root = ReadRoot(binary);
  EXPECT_EQ(WriteRoot(root.get()), binary);

  // The pointer checks use ASSERT, since the lines after them dereference the results and a failed
  // EXPECT would carry on into a null pointer.
  auto* module = dynamic_cast<TTestModule*>(root.get());
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->Name(), "Module1");
  EXPECT_EQ(module->Tag(), 7);
  // Panel, Button, Timer1 and Long1 are all owned by the root, although Button is nested inside
  // Panel in the text. Nesting decides the parent, not the owner.
  ASSERT_EQ(module->ComponentCount(), 4);
  // The lookups use another case than the stream does, so they also show that names are matched
  // without regard to case.
  auto* panel = dynamic_cast<TTestControl*>(module->FindComponent("panel"));
  auto* button = dynamic_cast<TTestControl*>(module->FindComponent("BUTTON"));
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(button, nullptr);
  // The module that holds Panel is not a control, so Panel has no parent, while Button gets Panel
  // as its parent.
  EXPECT_EQ(panel->parent_, nullptr);
  EXPECT_EQ(button->parent_, panel);
  EXPECT_EQ(button->caption, "It's a button");
  EXPECT_EQ(button->width, 75);
  EXPECT_FALSE(button->visible);
  EXPECT_EQ(button->align, taRight);
  EXPECT_EQ(button->options, (TTestOptions{toBold, toUnderline}));
  EXPECT_DOUBLE_EQ(button->ratio, 1.5);
  EXPECT_FLOAT_EQ(button->scale, 0.25f);
  // The value is above 4294967295, so it would not survive a path that narrows integers to 32
  // bits.
  EXPECT_EQ(button->big, 5000000000);
  EXPECT_EQ(button->letter, 'x');
  // Character 8364 is hexadecimal 20AC. The wide character property holds it as one UTF-16 unit,
  // while the wide string property below holds the same character as the three UTF-8 bytes E2 82
  // AC.
  EXPECT_EQ(button->wideLetter, u'\u20AC');
  EXPECT_EQ(button->wide, "price \xE2\x82\xAC");
  EXPECT_EQ(button->data.AsString(), "variant text");
  EXPECT_EQ(button->Font()->name, "Courier");
  EXPECT_EQ(button->Font()->size, 12);
  ASSERT_EQ(button->Items()->Count(), 2);
  EXPECT_EQ(static_cast<TTestItem*>(button->Items()->Items(1))->caption, "second");
  EXPECT_EQ(static_cast<TTestItem*>(button->Items()->Items(1))->value, 2);
  // The stream holds only the name Panel, which the reader has to turn into a pointer to the
  // component.
  EXPECT_EQ(button->next, panel);
  EXPECT_EQ(button->color, 1);
  EXPECT_EQ(button->longNamed, 3);
  EXPECT_NE(module->FindComponent("Long1"), nullptr);
  EXPECT_EQ(button->attributes, std::string("\x01\x02\xFF", 3));
  // Timer1 gets its Left and Top through DesignInfo, with Top in the high 16 bits and Left in the
  // low 16: 16 * 65536 + 48 = 1048624.
  EXPECT_EQ(module->FindComponent("Timer1")->DesignInfo(), (16 << 16) | 48);

  // The handler must be set before it is called below. The call then proves that the name was
  // bound to the method of this very module, which records the sender.
  ASSERT_TRUE(static_cast<bool>(button->onClick));
  EXPECT_EQ(button->onClick.Name(), "ControlClick");
  button->onClick(button);
  EXPECT_EQ(module->lastClicked, button);

  // Loaded ran once on each component, and the reading state is gone.
  EXPECT_EQ(button->loadedCount, 1);
  EXPECT_EQ(panel->loadedCount, 1);
  for (int i = 0; i < module->ComponentCount(); ++i) {
    EXPECT_FALSE(module->Components(i)->InState(csLoading));
    EXPECT_FALSE(module->Components(i)->InState(csReading));
  }
}

TEST_F(ComponentStream, WriterOmitsDefaultsAndUnstoredValues) {
  auto module = MakeOwnerless<TTestModule>();
  module->SetName("M");
  auto* control = module->Create<TTestControl>("C");
  control->onClick = [](TObject*) {};  // not a published method of the root: not streamable
  // The handler is set but has no name that the stream could carry, so the expected text has no
  // OnClick line. The empty collection still appears, as Items = <>.
  std::string binary = WriteRoot(module.get());
  // Left has no default and is always written; everything else holds its default.
  EXPECT_EQ(ObjectBinaryToText(binary),
            "object M: TTestModule\n  object C: TTestControl\n    Left = 0\n    Items = <>\n  "
            "end\nend\n");
}

// The root already owns a Panel, which the reader must fill instead of creating another. A second
// Panel would give five components rather than four.
TEST_F(ComponentStream, ReadingIntoAnExistingRootFindsComponentsByName) {
  auto module = MakeOwnerless<TTestModule>();
  auto* existing = module->Create<TTestControl>("Panel");
  TStringStream in(ObjectTextToBinary(kDesign));
  TReader reader(in);
  reader.ReadRootComponent(module.get());
  EXPECT_EQ(module->FindComponent("Panel"), existing);
  EXPECT_EQ(existing->caption, "Panel");
  EXPECT_EQ(module->ComponentCount(), 4);
}

TEST_F(ComponentStream, GlobalLoadingDefersLoadedUntilNotified) {
  auto module = MakeOwnerless<TTestModule>();
  TStringStream in(ObjectTextToBinary(kDesign));
  BeginGlobalLoading();
  // The temporary reader is gone at the end of this statement, yet Loaded has not run. The pending
  // notification therefore has to live outside the reader until NotifyGlobalLoading is called, and
  // that call comes before the loading section is closed.
  TReader(in).ReadRootComponent(module.get());
  auto* panel = dynamic_cast<TTestControl*>(module->FindComponent("Panel"));
  EXPECT_EQ(panel->loadedCount, 0);
  EXPECT_TRUE(panel->InState(csLoading));
  NotifyGlobalLoading();
  EndGlobalLoading();
  EXPECT_EQ(panel->loadedCount, 1);
  EXPECT_FALSE(panel->InState(csLoading));
}

// Values that end or cross the reader's 4 KB buffer: a count split across its end, and a value
// larger than the buffer after a few bytes were read.
TEST_F(ComponentStream, ValuesAcrossTheReadBufferArriveWhole) {
  // The lead moves the start of the following values. A lead of 100 keeps it near the front of the
  // buffer, while 4090 and 4094 leave only 6 and 2 of the first 4096 bytes for anything besides
  // the payload.
  for (size_t lead : {size_t{100}, size_t{4096 - 6}, size_t{4096 - 2}}) {
    SCOPED_TRACE(lead);
    TMemoryStream stream;
    TWriter writer(stream);
    writer.WriteBinary(std::string(lead, 'p'));
    writer.WriteWideString(std::string(3000, 'w'));
    writer.WriteString(std::string(5000, 's'));
    // The writer is still alive when the stream is rewound, so its buffered bytes must be pushed
    // out first or the reader could find the data incomplete.
    writer.FlushBuffer();
    stream.SetPosition(0);
    TReader reader(stream);
    EXPECT_EQ(reader.ReadBinary().size(), lead);
    // The value was written as a wide string, so ReadString has to accept both string kinds and
    // deliver the same text for either.
    EXPECT_EQ(reader.ReadString(), std::string(3000, 'w'));
    EXPECT_EQ(reader.ReadString(), std::string(5000, 's'));
  }
}

struct BadStream {
  const char* text;
  const char* message;
};

TEST_F(ComponentStream, BadContentFailsWithThePlatformMessages) {
  // A missing method and one with the wrong signature give the same message, so the text does not
  // tell them apart. For a nested property the message carries the whole path, as in C.Font.Size.
  const BadStream cases[] = {
      {"object M: TTestModule\n  object C: TNoSuchClass\n  end\nend\n",
       "Class TNoSuchClass not found"},
      {"object M: TTestModule\n  object C: TTestControl\n    Bogus = 1\n  end\nend\n",
       "Error reading C.Bogus: Property Bogus does not exist"},
      {"object M: TTestModule\n  object C: TTestControl\n    Width = 'wide'\n  end\nend\n",
       "Error reading C.Width: Invalid property value"},
      {"object M: TTestModule\n  object C: TTestControl\n    Align = taMiddle\n  end\nend\n",
       "Error reading C.Align: Invalid property value"},
      {"object M: TTestModule\n  object C: TTestControl\n    OnClick = NoSuchMethod\n  end\nend\n",
       "Error reading C.OnClick: Invalid property value"},
      {"object M: TTestModule\n  object C: TTestControl\n    OnClick = OtherSignature\n  "
       "end\nend\n",
       "Error reading C.OnClick: Invalid property value"},
      {"object M: TTestModule\n  object C: TTestControl\n    Next = Nobody\n  end\nend\n",
       "Error reading C.Next: Invalid property value"},
      {"object M: TTestModule\n  object C: TTestControl\n  end\n  object C: TTestTimer\n  "
       "end\nend\n",
       "A component named C already exists"},
      {"object M: TTestModule\n  object C: TTestTimer\n    Font.Size = 3\n  end\nend\n",
       "Error reading C.Font.Size: Property Font.Size does not exist"},
  };
  for (const BadStream& c : cases) {
    SCOPED_TRACE(c.text);
    // The conversion stands outside the try block: each text must be acceptable to the converter,
    // so that the expected error comes from the reader.
    std::string binary = ObjectTextToBinary(c.text);
    // Each case gets its own root, so components or state left by one failure cannot affect the
    // next.
    auto module = MakeOwnerless<TTestModule>();
    TStringStream in(binary);
    try {
      TReader(in).ReadRootComponent(module.get());
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // Nothing half-built stays behind.
    EXPECT_EQ(module->ComponentCount(), 0);
    // The cleanup covers finished components too: in the duplicate name case the first C was read
    // completely before the second one failed.
    EXPECT_FALSE(module->InState(csLoading));
  }
}

TEST_F(ComponentStream, WrongSignatureOrRootClassIsAnInvalidStreamFormat) {
  auto module = MakeOwnerless<TTestModule>();
  // The three inputs are an altered signature, a signature cut short, and a well-formed stream
  // whose root class is not that of the module being read into. The message is the same for all
  // three.
  for (std::string binary : {std::string("TPF1"), std::string("TP"),
                             ObjectTextToBinary("object T: TTestTimer\nend\n")}) {
    TStringStream in(binary);
    try {
      TReader(in).ReadRootComponent(module.get());
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "Invalid stream format");
    }
  }
}

// The messages that damaged input may produce: all of them are the platform's.
bool IsPlatformMessage(const std::string& m) {
  // The length check keeps head and tail from sharing characters. "Class not found" has 15
  // characters and matches both ends by using one space twice, but 6 + 10 = 16 are needed, so a
  // message without a class name is rejected.
  auto between = [&m](std::string_view head, std::string_view tail) {
    return m.size() >= head.size() + tail.size() && m.starts_with(head) && m.ends_with(tail);
  };
  return m == "Invalid stream format" || m == "Stream read error" ||
         m == "Invalid property value" || m.starts_with("Error reading ") ||
         between("Class ", " not found") || between("A component named ", " already exists") ||
         between("''", "'' is not a valid component name");
}

TEST_F(ComponentStream, TruncatedStreamsFailCleanly) {
  std::string binary = ObjectTextToBinary(kDesign);
  // Tries every proper prefix, from no bytes at all to one byte short of the whole. The full
  // length is left out because it reads successfully.
  for (size_t length = 0; length < binary.size(); ++length) {
    SCOPED_TRACE(length);
    try {
      ReadRoot(binary.substr(0, length));
      ADD_FAILURE() << "a truncated stream was accepted";
    } catch (const Exception& e) {
      EXPECT_TRUE(IsPlatformMessage(e.Message())) << e.ClassName() << ": " << e.Message();
    }
  }
}

TEST_F(ComponentStream, MutatedStreamsNeverCrash) {
  const std::string binary = ObjectTextToBinary(kDesign);
  // The fixed seed makes each run damage the same bytes, so a failing round can be repeated. Plain
  // remainders are used because the standard leaves the results of its distribution classes to the
  // library.
  std::mt19937 random(20261222);
  int failures = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string damaged = binary;
    int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      size_t at = random() % damaged.size();
      switch (random() % 3) {
        case 0:
          damaged[at] = static_cast<char>(random());
          break;
        case 1:
          // Removes 1 to 8 bytes. Near the end erase stops at the last byte, so the count needs no
          // limit of its own.
          damaged.erase(at, 1 + random() % 8);
          break;
        default:
          damaged.insert(at, 1, static_cast<char>(random()));
      }
      // A later edit takes a remainder by the size, which would divide by zero on an empty string.
      if (damaged.empty()) damaged = "T";
    }
    try {
      // Damage may leave a readable stream, for instance when only a character of a caption
      // changes, so success is allowed here, unlike in the truncation test.
      TComponentPtr<TComponent> root = ReadRoot(damaged);
      WriteRoot(root.get());  // whatever was accepted must be writable again
    } catch (const Exception& e) {
      ++failures;
      ASSERT_TRUE(IsPlatformMessage(e.Message())) << e.ClassName() << ": " << e.Message();
    }
  }
  // Guards against a loop that proves nothing: if no round was rejected, the message check above
  // never ran.
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace qs::test
