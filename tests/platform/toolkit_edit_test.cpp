// Edits and spin edits: their handlers run once for each real change, before a
// change by the program returns; typed text counts as it is typed.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/edit.h"
#include "platform/gui/spin_edit.h"
#include "toolkit_fixture.h"

namespace kqvx::test {
namespace {

using platform::gui::Edit;
using platform::gui::SpinEdit;

using EditTest = ToolkitTest;

TEST_F(EditTest, ChangeRunsOncePerChangeAndBeforeSetTextReturns) {
  Edit edit("Edit4", "04");
  Show(edit);
  std::vector<std::string> seen;
  edit.OnChange = [&] { seen.push_back(edit.Text()); };

  edit.SetText("10");
  EXPECT_EQ(seen, (std::vector<std::string>{"10"}));
  edit.SetText("10");  // the same text: no change
  EXPECT_EQ(seen.size(), 1U);

  // Typing over the whole text, selected, is one change, not an empty text first.
  edit.SetFocus();
  gtk_editable_select_region(GTK_EDITABLE(edit.Widget()), 0, -1);
  TypeText(Window(), "aF");
  PressKey(Window(), GDK_KEY_BackSpace);
  EXPECT_EQ(seen, (std::vector<std::string>{"10", "a", "aF", "a"}));
}

// The hexadecimal key filter of the request tool: a character set to 0 is
// dropped, one left alone goes in, backspace comes as 8 and keeps working.
TEST_F(EditTest, KeyPressSeesEachTypedCharacterBeforeItGoesIn) {
  Edit edit("DevHED", "");
  Show(edit);
  std::string offered;
  edit.OnKeyPress = [&](char& key) {
    offered += key == 8 ? '#' : key;
    const bool hex = key == 8 || std::isxdigit(static_cast<unsigned char>(key));
    if (!hex) {
      key = 0;
    }
  };
  int changes = 0;
  edit.OnChange = [&] { ++changes; };
  edit.SetFocus();
  TypeText(Window(), "aG -x1");
  PressKey(Window(), GDK_KEY_BackSpace);
  PressKey(Window(), GDK_KEY_Left);  // types nothing: not offered
  EXPECT_EQ(offered, "aG -x1#");
  EXPECT_EQ(edit.Text(), "a");
  EXPECT_EQ(changes, 3);  // "a", "a1", "a"
}

TEST_F(EditTest, TypingStopsAtTheCharacterLimitButTheProgramsTextStaysWhole) {
  Edit limited("Edit4", "");
  Edit unlimited("Edit5", "");
  limited.SetMaxLength(6);
  limited.PlaceIn(form->ClientArea(), 10, 50);
  Show(unlimited);
  limited.SetFocus();
  TypeText(Window(), "12345678");
  EXPECT_EQ(limited.Text(), "123456");
  unlimited.SetFocus();
  TypeText(Window(), "12345678");
  EXPECT_EQ(unlimited.Text(), "12345678");

  limited.SetText("ABCDEFGH");
  EXPECT_EQ(limited.Text(), "ABCDEFGH");
}

struct SpinCase {
  const char* what;
  std::int64_t set;
  std::int64_t expected;
  int changes;
};

class SpinEditValueTest : public ToolkitTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinEditValueTest, SetValueClampsAndRunsOnChangeOnlyForAChange) {
  SpinEdit spin("devSPE", 0, 255, 1);
  std::vector<std::int64_t> seen;
  spin.OnChange = [&] { seen.push_back(spin.Value()); };
  spin.SetValue(GetParam().set);
  EXPECT_EQ(spin.Value(), GetParam().expected);
  EXPECT_EQ(static_cast<int>(seen.size()), GetParam().changes);
  if (!seen.empty()) {
    EXPECT_EQ(seen.front(), GetParam().expected);  // ran before SetValue returned
  }
  EXPECT_EQ(gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(spin.Widget())), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, SpinEditValueTest,
                         ::testing::Values(SpinCase{"equal", 1, 1, 0},
                                           SpinCase{"changed", 16, 16, 1},
                                           SpinCase{"above the maximum", 300, 255, 1},
                                           SpinCase{"below the minimum", -5, 0, 1},
                                           SpinCase{"zero", 0, 0, 1}),
                         [](const auto& param) {
                           std::string name = param.param.what;
                           std::erase(name, ' ');
                           return name;
                         });

TEST_F(EditTest, ASpinEditAtItsLimitIgnoresAValueClampedToIt) {
  SpinEdit spin("funcSPE", 0, 255, 255);
  int changes = 0;
  spin.OnChange = [&] { ++changes; };
  spin.SetValue(1000);
  EXPECT_EQ(changes, 0);
}

TEST_F(EditTest, TypedSpinEditTextTakesEffectWithEachKeystroke) {
  SpinEdit spin("regSPE", 0, 255, 6);
  Show(spin, 64);
  std::vector<std::int64_t> seen;
  spin.OnChange = [&] { seen.push_back(spin.Value()); };
  spin.SetFocus();
  gtk_editable_select_region(GTK_EDITABLE(spin.Widget()), 0, -1);
  TypeText(Window(), "12");
  EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 12}));
  TypeText(Window(), "x");  // refused: the value stays
  EXPECT_EQ(spin.Value(), 12);
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(spin.Widget())), "12");
  TypeText(Window(), "9");  // 129
  TypeText(Window(), "9");  // 1299, clamped
  EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 12, 129, 255}));

  // GTK taking the text over when the focus leaves changes nothing more.
  gtk_spin_button_update(GTK_SPIN_BUTTON(spin.Widget()));
  EXPECT_EQ(spin.Value(), 255);
  EXPECT_EQ(seen.size(), 4U);
}

// Pasted text goes in only when it is digits alone.
TEST_F(EditTest, ASpinEditTakesPastedDigitsAndRefusesAnyOtherPastedText) {
  SpinEdit spin("regSPE", 0, 65535, 6);
  Show(spin, 64);
  spin.SetFocus();
  gtk_editable_set_position(GTK_EDITABLE(spin.Widget()), -1);
  struct Paste {
    const char* text;
    const char* shown;
    std::int64_t value;
  };
  for (const Paste& paste :
       {Paste{"2x", "6", 6}, Paste{"-3", "6", 6}, Paste{" 1", "6", 6}, Paste{"25", "625", 625}}) {
    // The form owns the clipboard, so the paste is handed over before the emission returns.
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), paste.text, -1);
    g_signal_emit_by_name(spin.Widget(), "paste-clipboard");
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(spin.Widget())), paste.shown) << paste.text;
    EXPECT_EQ(spin.Value(), paste.value) << paste.text;
  }
}

TEST_F(EditTest, TheSpinButtonsArrowsChangeTheValueOnce) {
  SpinEdit spin("dataSPE", 0, 65535, 2);
  Show(spin, 64);
  int changes = 0;
  spin.OnChange = [&] { ++changes; };
  gtk_spin_button_spin(GTK_SPIN_BUTTON(spin.Widget()), GTK_SPIN_STEP_FORWARD, 1);
  EXPECT_EQ(spin.Value(), 3);
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace kqvx::test
