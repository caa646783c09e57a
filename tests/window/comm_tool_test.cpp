// The Comm tool on the real window: the field pairs both ways, the keys the
// hexadecimal edits take, Send, and the online device address.

#include <gtest/gtest.h>

#include <string>

#include "link/pending_command.h"
#include "main_window_fixture.h"
#include "support/gui_input.h"

namespace kqvx::test {
namespace {

using platform::gui::Edit;
using platform::gui::SpinEdit;

class CommToolTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    link::DropCommand();
    shell::Settings.DeviceAddress = 3;  // as from the command line
    ShowWindow();
  }
  void TearDown() override {
    link::DropCommand();
    MainWindowFixture::TearDown();
  }

  // Types into `edit` as the user does, from the empty text (a selection would
  // be the display's, shared with other tests).
  void TypeInto(Edit& edit, std::string_view keys) {
    edit.SetText("");
    edit.SetFocus();
    ASSERT_TRUE(edit.Focused());
    TypeText(form->Window(), keys);
  }

  struct Pair {
    Edit* edit;
    SpinEdit* spin;
  };
  Pair Pairs(int i) const {
    const Pair pairs[] = {{form->DevHED.get(), form->devSPE.get()},
                          {form->Edit4.get(), form->funcSPE.get()},
                          {form->Edit5.get(), form->regSPE.get()},
                          {form->Edit6.get(), form->dataSPE.get()}};
    return pairs[i];
  }
};

TEST_F(CommToolTest, ShowingSetsTheDeviceAddressOfTheSettings) {
  EXPECT_EQ(form->devSPE->Value(), 3);
  EXPECT_EQ(form->DevHED->Text(), "03");
  EXPECT_EQ(form->SavedDeviceAddress, 3);
  EXPECT_EQ(form->Edit4->Text(), "04");
  EXPECT_EQ(form->Edit5->Text(), "0006");
  EXPECT_EQ(form->Edit6->Text(), "0002");
}

TEST_F(CommToolTest, ASpinEditWritesItsEditInPaddedUpperCase) {
  struct Case {
    int pair;
    std::int64_t value;
    std::string text;
  };
  const Case cases[] = {
      {1, 16, "10"},    {2, 65535, "FFFF"}, {0, 0, "00"},     {0, 255, "FF"},
      {3, 10, "000A"},  {2, 0xABC, "0ABC"}, {1, 300, "FF"},   // clamped to 255
  };
  for (const Case& c : cases) {
    const Pair pair = Pairs(c.pair);
    pair.spin->SetValue(c.value);
    EXPECT_EQ(pair.edit->Text(), c.text) << pair.spin->Name() << " " << c.value;
  }
}

// Set by the program, the text converts at once; the spin edit then writes
// its own form back, since the edit is not being typed in.
TEST_F(CommToolTest, AnEditSetByTheProgramSetsItsSpinEdit) {
  form->Edit4->SetText("ff");
  EXPECT_EQ(form->funcSPE->Value(), 255);
  EXPECT_EQ(form->Edit4->Text(), "FF");
  form->Edit6->SetText("$1f");
  EXPECT_EQ(form->dataSPE->Value(), 31);
  EXPECT_EQ(form->Edit6->Text(), "001F");
  form->Edit5->SetText("12G");  // pasted, say: no conversion, no change
  EXPECT_EQ(form->regSPE->Value(), 6);
  EXPECT_EQ(form->Edit5->Text(), "12G");
}

TEST_F(CommToolTest, TypedTextStaysAsTypedWhileItSetsTheValue) {
  TypeInto(*form->DevHED, "a");
  EXPECT_EQ(form->DevHED->Text(), "a");
  EXPECT_EQ(form->devSPE->Value(), 10);

  TypeInto(*form->Edit4, "FFF");
  EXPECT_EQ(form->Edit4->Text(), "FFF");
  EXPECT_EQ(form->funcSPE->Value(), 255);

  TypeInto(*form->Edit5, "FFFFFFFF");
  EXPECT_EQ(form->Edit5->Text(), "FFFFFFFF");
  EXPECT_EQ(form->regSPE->Value(), 65535);
  TypeInto(*form->Edit5, "123456789");  // beyond 32 bits
  EXPECT_EQ(form->Edit5->Text(), "123456789");
  EXPECT_EQ(form->regSPE->Value(), 65535);

  // The last digit deleted: the empty text leaves the value.
  TypeInto(*form->Edit6, "7");
  EXPECT_EQ(form->dataSPE->Value(), 7);
  PressKey(form->Window(), GDK_KEY_BackSpace);
  EXPECT_EQ(form->Edit6->Text(), "");
  EXPECT_EQ(form->dataSPE->Value(), 7);

  // A value from elsewhere leaves the typed text alone while it has the focus.
  form->dataSPE->SetValue(300);
  EXPECT_EQ(form->Edit6->Text(), "");
  form->Logm->SetFocus();
  form->dataSPE->SetValue(301);
  EXPECT_EQ(form->Edit6->Text(), "012D");
}

TEST_F(CommToolTest, HexadecimalEditsRefuseOtherKeys) {
  for (int i = 0; i < 4; ++i) {
    const Pair pair = Pairs(i);
    TypeInto(*pair.edit, "Gx- g");
    EXPECT_EQ(pair.edit->Text(), "") << pair.edit->Name();
    TypeInto(*pair.edit, "b-E");
    EXPECT_EQ(pair.edit->Text(), "bE") << pair.edit->Name();
    EXPECT_EQ(pair.spin->Value(), 0xBE) << pair.edit->Name();
  }
}

TEST_F(CommToolTest, SendHandsTheFourFieldsOverAsADump) {
  form->Edit5->SetText("0064");
  form->dataSPE->SetValue(0xFF00);
  link::PostCommand({link::ckSilent, 7, 5, 1, 0});  // a relay command not yet taken
  form->sendcmdbClick();
  const link::TPendingCommand& command = link::PendingCommand;
  EXPECT_EQ(command.Kind, link::ckDump);
  EXPECT_EQ(command.Device, 3);
  EXPECT_EQ(command.FunctionCode, 4);
  EXPECT_EQ(command.RegisterNo, 100);
  EXPECT_EQ(command.CountOrData, 0xFF00);
}

TEST_F(CommToolTest, OnlineDeviceAddressFollowsTheToolWhileMarked) {
  form->kqvxstb->SetSimpleText("before");
  form->devSPE->SetValue(9);
  EXPECT_EQ(shell::Settings.DeviceAddress, 3) << "no online change yet";
  EXPECT_EQ(form->kqvxstb->SimpleText(), "before");

  form->devSPE->SetValue(5);
  form->changeDevAddrMN->Click();
  EXPECT_TRUE(form->changeDevAddrMN->Checked());
  EXPECT_EQ(shell::Settings.DeviceAddress, 5);
  EXPECT_EQ(form->kqvxstb->SimpleText(), " RTU device address Changed: 5");

  form->devSPE->SetValue(7);
  EXPECT_EQ(shell::Settings.DeviceAddress, 7);
  EXPECT_EQ(form->kqvxstb->SimpleText(), " RTU device address: 7");
  form->DevHED->SetText("C8");
  EXPECT_EQ(shell::Settings.DeviceAddress, 200);
  EXPECT_EQ(form->kqvxstb->SimpleText(), " RTU device address: 200");

  form->changeDevAddrMN->Click();
  EXPECT_FALSE(form->changeDevAddrMN->Checked());
  EXPECT_EQ(shell::Settings.DeviceAddress, 3);
  EXPECT_EQ(form->kqvxstb->SimpleText(), " RTU device address Restored: 3");
  EXPECT_EQ(form->devSPE->Value(), 200);
  EXPECT_EQ(form->DevHED->Text(), "C8");
  form->devSPE->SetValue(8);
  EXPECT_EQ(shell::Settings.DeviceAddress, 3);
}

}  // namespace
}  // namespace kqvx::test
