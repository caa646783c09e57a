// The refresh of the main values, and the frequency label's handlers.

#include "link/shared_data.h"
#include "log/hand_over.h"
#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/gui/application.h"
#include "shell/settings.h"
#include "window/history.h"
#include "window/main_unit_refresh.h"
#include "window/main_unit_texts.h"
#include "window/panelmon.h"

namespace kqvx::window {

// Everything below works on the values of the poll that this refresh
// announces, stamped with the time and device before the labels show them.
void TWenkKQVx::RefreshMainUnit() {
  const platform::DateTime now = platform::DateTime::Now();
  const link::TMeasurementRecord record =
      link::TakeAnnouncedRecord(now.Days(), shell::Settings.DeviceAddress.load());
  const TMainUnitTexts texts = MainUnitTexts(record, ConnectMN->Enabled());
  for (int i = 0; i < MainLabelCount; ++i) {
    MainValueLabels[i]->SetCaption(texts.Labels[i]);
  }
  platform::gui::Application::Instance().SetTitle(texts.Title);
  if (L_freq->Tag == 1) {
    kqvxstb->SetSimpleText(
        SampleTimeText(platform::MonotonicMs() - LastRefreshTick, log::SampleCount, now));
  }
  const TRefreshDecision decision =
      DecideRefresh(record, CommErrorCount, shell::Settings.SavePeriodS);
  if (decision.ValuesReal) {
    if (decision.TakeSample) {
      log::TakeSample([this](const std::string& text) { kqvxstb->SetSimpleText(text); });
    }
    if (decision.LogRestored) {
      AddLog(std::string(CommunicationRestoredText));
    }
    CommErrorCount = 0;
  } else {
    kqvxstb->SetSimpleText(TooManyZerosText(now));
  }
  if (decision.PushHistory) {
    PushHistory(*History, record);
    DrawGraph();
  }
  LastRefreshTick = platform::MonotonicMs();
}

void TWenkKQVx::L_freqMouseEnter() { L_freq->SetFontStyle(platform::gui::fsBold); }

void TWenkKQVx::L_freqMouseLeave() { L_freq->SetFontStyle(platform::gui::fsNone); }

// The next refresh shows the sample time, or stops showing it.
void TWenkKQVx::L_freqDblClick() { L_freq->Tag = SampleTimeTagAfterDoubleClick(L_freq->Tag); }

}  // namespace kqvx::window
