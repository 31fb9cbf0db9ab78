// Saving and loading page state with TcxWebFiler: designs, persistence modes, run-time
// components, refused state texts and the classes a state may name.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "framework/pages/Messages.h"
#include "framework/pages/StateSignature.h"
#include "framework/pages/WebFiler.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Sync.h"
#include "tests/framework/pages/StateTestModule.h"
#include "tests/support/ErrorMessage.h"

namespace qs::test {
namespace {

// Saves test pages to a state text, loads the text into other pages and checks what comes back.
// The text holds the differences from the page's design, so an unchanged page gives an empty text
// and an empty text brings the design back. A text that is not empty ends in a code after a
// separator, tied to a key, the page's class and its design. When a load is refused for that code,
// the tests compare the whole page with its design to show that nothing was applied.
const TcxWebFilerMeta& Filer() {
  return TcxWebFiler::StaticClass();
}

class FilerStateTest : public StateTest {
 protected:
  // A state text of the page with a changed caption, a shown label and a new component.
  std::string ChangedState() {
    auto page = TStatePage::Fresh();
    page->Label("Label1")->SetCaption("report.pdf");
    page->Label("Label1")->SetVisible(true);
    page->Create<TStateLabel>("Label3")->SetCaption("Made at run time");
    return Filer().SaveState(*page);
  }

  // What a module looks like after a refused load: exactly its design.
  static void ExpectDesign(TStatePage& page) {
    // Writes the page out again and compares it with the stored design, so a single leftover
    // property or component shows.
    EXPECT_EQ(StreamOf(page), DesignOf(page.ClassName()));
  }
};

TEST_F(FilerStateTest, EmptyTextLoadsTheDesignAndAnUnchangedModuleSavesNothing) {
  auto page = TStatePage::Fresh();
  ExpectDesign(*page);
  EXPECT_EQ(Filer().SaveState(*page), "");
  page->Label("Label1")->SetCaption("changed");
  // An empty text is a full load: it undoes the caption set above and does not leave the page as
  // it is.
  Filer().LoadState("", *page);
  EXPECT_EQ(page->Label("Label1")->Caption(), "First File Uploaded");
  EXPECT_EQ(Filer().SaveState(*page), "");
}

TEST_F(FilerStateTest, AStateRebuildsCaptionsVisibilityAndRunTimeComponents) {
  std::string state = ChangedState();
  // The separator shows that the text carries its code.
  ASSERT_NE(state.find(TcxStateSignature::kSeparator), std::string::npos);
  auto page = TStatePage::FromState(state);
  EXPECT_EQ(page->Label("Label1")->Caption(), "report.pdf");
  EXPECT_TRUE(page->Label("Label1")->Visible());
  ASSERT_NE(page->Label("Label3"), nullptr);
  EXPECT_EQ(page->Label("Label3")->Caption(), "Made at run time");
  // The new component belongs to the page that loaded it, just as if code had created it there.
  EXPECT_EQ(page->Label("Label3")->Owner(), page.get());
  // Saved again, the rebuilt module gives the same state.
  EXPECT_EQ(Filer().SaveState(*page), state);
}

TEST_F(FilerStateTest, LoadingOverALoadedModuleAppliesTheState) {
  auto page = TStatePage::Fresh();
  // The page already holds its design here, so the state is applied to existing labels and has to
  // create only Label3.
  Filer().LoadState(ChangedState(), *page);
  EXPECT_EQ(page->Label("Label1")->Caption(), "report.pdf");
  EXPECT_NE(page->Label("Label3"), nullptr);
  EXPECT_FALSE(page->InState(csLoading)) << "Loaded ran";
  EXPECT_FALSE(page->Label("Label3")->InState(csLoading));
}

TEST_F(FilerStateTest, PmResetKeepsOnlyTheExceptedComponents) {
  for (bool excepted : {false, true}) {
    SCOPED_TRACE(excepted ? "Label1 excepted" : "nothing excepted");
    auto page = TStatePage::Fresh();
    // Under this mode components return to their design, and the excepted list turns that round
    // for its members. With Label1 listed, "changed caption" survives while Label2 goes back to
    // "Second File Uploaded".
    page->ComponentPersistent().SetDefaultMode(pmReset);
    if (excepted)
      page->ComponentPersistent().ExceptedComponents().AddComponent(page->Label("Label1"));
    page->Label("Label1")->SetCaption("changed caption");
    page->Label("Label2")->SetCaption("changed too");
    page->Create<TStateLabel>("Label3")->SetCaption("Made at run time");

    auto loaded = TStatePage::FromState(Filer().SaveState(*page));
    EXPECT_EQ(loaded->ComponentPersistent().DefaultMode(), pmReset) << "the module keeps its own";
    EXPECT_EQ(loaded->Label("Label1")->Caption(),
              excepted ? "changed caption" : "First File Uploaded");
    EXPECT_EQ(loaded->Label("Label2")->Caption(), "Second File Uploaded");
    // Existence is compared for every component: the new one comes back with its properties.
    ASSERT_NE(loaded->Label("Label3"), nullptr);
    EXPECT_EQ(loaded->Label("Label3")->Caption(), "Made at run time");
  }
}

TEST_F(FilerStateTest, PmSaveLosesTheExceptedComponentsState) {
  auto page = TStatePage::Fresh();
  // No mode is set, so the page's initial one applies and the list works the other way: the
  // components on it are the ones that lose their changes.
  page->ComponentPersistent().ExceptedComponents().AddComponent(page->Label("Label2"));
  page->Label("Label1")->SetCaption("kept");
  page->Label("Label2")->SetCaption("lost");
  auto loaded = TStatePage::FromState(Filer().SaveState(*page));
  EXPECT_EQ(loaded->Label("Label1")->Caption(), "kept");
  EXPECT_EQ(loaded->Label("Label2")->Caption(), "Second File Uploaded");
  // The list itself travels in the state. Its entry must point to Label2 of the loaded page and
  // not to the label of the page that was saved.
  ASSERT_EQ(loaded->ComponentPersistent().ExceptedComponents().Count(), 1);
  EXPECT_EQ(loaded->ComponentPersistent().ExceptedComponents().Item(0)->Component(),
            loaded->Label("Label2"));
}

TEST_F(FilerStateTest, RefusesChangedCutAndForeignStatesAndAppliesNothing) {
  std::string state = ChangedState();
  // The last separator divides the text from its code.
  size_t separator = state.rfind(TcxStateSignature::kSeparator);
  std::string text = state.substr(0, separator);
  const std::string design = DesignOf("TStatePage");
  const TcxStateOrigin origin{"TStatePage", design};

  std::string changed = state;
  // Takes whichever of the two letters is not there already, so the character differs in every
  // case.
  changed[5] = changed[5] == 'A' ? 'B' : 'A';
  // The same text and the same origin, signed with another key, so the key is the only difference.
  std::string foreignDesign =
      TcxStateSignature("00112233445566778899aabbccddeeff").Sign(text, origin);
  struct Case {
    const char* what;
    std::string state;
  };
  // Each entry spoils one thing. The cut inside the text keeps the complete code behind only eight
  // characters of text, and the re-wrapped one merely gains a line break. The last is signed with
  // the process's own key, but for a design that lacks its first character.
  const Case cases[] = {
      {"a changed character", changed},
      {"the text alone", text},
      {"cut inside the code", state.substr(0, state.size() - 3)},
      {"cut inside the text", state.substr(0, 8) + state.substr(separator)},
      {"re-wrapped", state.substr(0, 4) + "\r\n" + state.substr(4)},
      {"another server's key", foreignDesign},
      {"made for another design",
       TcxStateSignature::Process().Sign(text, {"TStatePage", origin.Design.substr(1)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto page = TStatePage::Fresh();
    // Every case gives the same message, so the answer does not tell which check failed.
    EXPECT_EQ(ErrorMessageOf<EcxWebStateException>([&] { Filer().LoadState(c.state, *page); }),
              msg::pages::kStateRefused);
    ExpectDesign(*page);
    // Building a page straight from the text must refuse it too, not only loading over an existing
    // one.
    EXPECT_EQ(ErrorMessageOf<EcxWebStateException>([&] { TStatePage::FromState(c.state); }),
              msg::pages::kStateRefused);
  }
}

TEST_F(FilerStateTest, RefusesTheStateOfAnotherPage) {
  auto page = TStatePage::Fresh<TOtherStatePage>();
  page->Label("Label1")->SetCaption("other page");
  std::string state = Filer().SaveState(*page);
  // The state first loads into a page of its own class. That shows the text is sound, so the
  // refusal below comes from the class of the target.
  auto own = TStatePage::FromState<TOtherStatePage>(state);
  EXPECT_EQ(own->Label("Label1")->Caption(), "other page");

  auto target = TStatePage::Fresh();
  EXPECT_EQ(ErrorMessageOf<EcxWebStateException>([&] { Filer().LoadState(state, *target); }),
            msg::pages::kStateRefused);
  ExpectDesign(*target);
}

TEST_F(FilerStateTest, AStateBuildsOnlyRegisteredClasses) {
  auto page = TStatePage::Fresh();
  // Creating and saving a component of an unregistered class both work; the class name is looked
  // up only when the state is loaded.
  page->Create<TStateUnregistered>("Intruder");
  std::string state = Filer().SaveState(*page);
  ASSERT_NE(state, "");
  auto target = TStatePage::Fresh();
  // The signature is valid here, so the load gets past that check and fails with a different
  // exception, at the class.
  EXPECT_EQ(ErrorMessageOf<EClassNotFound>([&] { Filer().LoadState(state, *target); }),
            "Class TStateUnregistered not found");
  EXPECT_EQ(target->FindComponent("Intruder"), nullptr);
  // The count shows that no half-made component stayed behind under another name either.
  EXPECT_EQ(target->ComponentCount(), 3);
}

TEST_F(FilerStateTest, AClassWithoutDesignFailsBothWays) {
  // Saving needs the design as the side to compare with, and loading needs it even for an empty
  // text. The message is just the name that was looked for.
  auto page = TStatePage::Fresh<TNoDesignPage>();
  EXPECT_EQ(ErrorMessageOf<EResNotFound>([&] { Filer().SaveState(*page); }), "TNoDesignPage");
  EXPECT_EQ(ErrorMessageOf<EResNotFound>([&] { Filer().LoadState("", *page); }), "TNoDesignPage");
  EXPECT_EQ(ErrorMessageOf<EResNotFound>([&] { Filer().GetDesignStream(*page); }), "TNoDesignPage");
}

TEST_F(FilerStateTest, TheDesignStreamIsTheFormResource) {
  auto page = TStatePage::Fresh();
  // The caller owns the stream, which is copied to memory so that its bytes can be compared.
  std::unique_ptr<TStream> design = Filer().GetDesignStream(*page);
  TMemoryStream bytes;
  bytes.LoadFromStream(*design);
  EXPECT_EQ(bytes.View(), DesignOf("TStatePage"));
}

TEST_F(FilerStateTest, ALoadWaitsForTheComponentNameLock) {
  auto page = TStatePage::Fresh();
  // The state is made before the lock is taken, so the loader has only the load itself left to do.
  std::string state = ChangedState();
  bool loaded = false;
  // Declared outside the block so that it can be joined after the guard is gone. A join inside
  // would wait for a load that waits for this very lock.
  std::thread loader;
  {
    WriteGuard names(GlobalNameSpace());
    loader = std::thread([&] {
      Filer().LoadState(state, *page);
      loaded = true;
    });
    // Gives the loader time to reach the lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(page->Label("Label3"), nullptr) << "nothing read while another thread holds it";
  }
  loader.join();
  // A plain bool is enough, as it is read only after the join, which orders the loader's write
  // before this read.
  EXPECT_TRUE(loaded);
  EXPECT_NE(page->Label("Label3"), nullptr);
}

}  // namespace
}  // namespace qs::test
