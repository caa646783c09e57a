// Labels, memo, image, status bar and timer: literal texts, pointer events,
// hints in the status bar, fonts that fall back to a monospace face.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/button.h"
#include "platform/gui/image.h"
#include "platform/gui/label.h"
#include "platform/gui/memo.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/timer.h"
#include "toolkit_fixture.h"

namespace kqvx::test {
namespace {

using platform::gui::Button;
using platform::gui::Font;
using platform::gui::Image;
using platform::gui::Label;
using platform::gui::Memo;
using platform::gui::StatusBar;
using platform::gui::Timer;

using ControlsTest = ToolkitTest;

// The Label's widget is a container whose child is the GtkLabel that holds the text.
std::string LabelText(const Label& label) {
  return gtk_label_get_text(GTK_LABEL(gtk_bin_get_child(GTK_BIN(label.Widget()))));
}

TEST_F(ControlsTest, ALabelShowsItsCaptionAsLiteralValidText) {
  // The ampersand, markup tags, underscores and newline must all appear literally, so the shown
  // text equals the caption byte for byte.
  Label label("M1Lab", "Time & Date: <b>_x_</b>\nline 2");
  EXPECT_EQ(LabelText(label), "Time & Date: <b>_x_</b>\nline 2");
  // Each invalid byte is replaced in the widget on its own: two bytes give two replacements.
  // Caption() still returns the bytes as set.
  label.SetCaption("QJ12.\xff\xfe");
  EXPECT_EQ(LabelText(label), "QJ12.\xef\xbf\xbd\xef\xbf\xbd");
  EXPECT_EQ(label.Caption(), "QJ12.\xff\xfe");
}

TEST_F(ControlsTest, AButtonsAmpersandMarksItsAccessKey) {
  Button send("sendcmdb", "Se&nd");
  int clicks = 0;
  send.OnClick = [&] { ++clicks; };
  Show(send, 54, 25);
  // The '&' access marker becomes GTK's underscore mnemonic.
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(send.Widget())), "Se_nd");
  // Alt plus the marked letter clicks the button exactly once.
  PressKey(Window(), GDK_KEY_n, GDK_MOD1_MASK);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ALabelTellsClicksFromDoubleClicks) {
  Label label("L_freq", "00.00Hz");
  Show(label);
  std::vector<std::string> seen;
  label.OnClick = [&] { seen.push_back("click"); };
  label.OnDblClick = [&] { seen.push_back("double"); };
  GtkWidget* box = label.Widget();
  // A press and release give one click. A press, then GDK_2BUTTON_PRESS, then a release give one
  // double click and no second click. The last press is released 5 pixels left of the label, so it
  // must not count.
  SendButton(box, GDK_BUTTON_PRESS);
  SendButton(box, GDK_BUTTON_RELEASE);
  SendButton(box, GDK_BUTTON_PRESS);
  SendButton(box, GDK_2BUTTON_PRESS);
  SendButton(box, GDK_BUTTON_RELEASE);
  SendButton(box, GDK_BUTTON_PRESS);
  SendButton(box, GDK_BUTTON_RELEASE, -5, 1);  // released beside the label
  EXPECT_EQ(seen, (std::vector<std::string>{"click", "double"}));
}

// While the pointer rests on a control with a hint, the hint replaces the
// status text; afterwards the status bar is empty. A control without a hint
// leaves the text alone.
TEST_F(ControlsTest, TheHintOfTheControlUnderThePointerShowsInTheStatusBar) {
  StatusBar status("kqvxstb");
  status.SetAutoHint(true);
  // The bar spans the form's full 400-pixel width, 21 pixels high from y 170.
  status.PlaceIn(form->ClientArea(), 0, 170, 400, 21);
  Label withHint("L_v01", "000.00V");
  withHint.SetHint("Voltage L1");
  // The hinted label sits at (10, 40) so that it does not overlap plain, which Show places at (10,
  // 10).
  withHint.PlaceIn(form->ClientArea(), 10, 40);
  Label plain("Label1", "Voltage L-N");
  std::vector<std::string> pointer;
  withHint.OnMouseEnter = [&] { pointer.push_back("enter"); };
  withHint.OnMouseLeave = [&] { pointer.push_back("leave"); };
  Show(plain);
  // The hint also becomes the GTK tooltip text.
  EXPECT_STREQ(gtk_widget_get_tooltip_text(withHint.Widget()), "Voltage L1");

  status.SetSimpleText("Connected");
  SendCrossing(plain.Widget(), GDK_ENTER_NOTIFY);
  EXPECT_EQ(status.SimpleText(), "Connected");
  SendCrossing(plain.Widget(), GDK_LEAVE_NOTIFY);
  SendCrossing(withHint.Widget(), GDK_ENTER_NOTIFY);
  EXPECT_EQ(status.SimpleText(), "Voltage L1");
  // A repaint while the hint is shown must not disturb the text that the following leave clears.
  status.Repaint();
  SendCrossing(withHint.Widget(), GDK_LEAVE_NOTIFY);
  EXPECT_EQ(status.SimpleText(), "");
  EXPECT_EQ(pointer, (std::vector<std::string>{"enter", "leave"}));

  // With AutoHint off, entering the hinted control leaves the status text alone.
  status.SetAutoHint(false);
  status.SetSimpleText("Connected");
  SendCrossing(withHint.Widget(), GDK_ENTER_NOTIFY);
  EXPECT_EQ(status.SimpleText(), "Connected");
}

// Widths of a narrow and a wide text in the label's font.
std::pair<int, int> NarrowAndWideWidths(const Label& label) {
  GtkWidget* text = gtk_bin_get_child(GTK_BIN(label.Widget()));
  std::pair<int, int> widths;
  // Eight 'i' and eight 'W' are equally wide only in a monospace face, so equal widths show the
  // fallback.
  PangoLayout* layout = gtk_widget_create_pango_layout(text, "iiiiiiii");
  pango_layout_get_pixel_size(layout, &widths.first, nullptr);
  pango_layout_set_text(layout, "WWWWWWWW", -1);
  pango_layout_get_pixel_size(layout, &widths.second, nullptr);
  g_object_unref(layout);
  return widths;
}

TEST_F(ControlsTest, AFontFamilyTheSystemLacksFallsBackToMonospace) {
  Label value("L_v01", "000.00V");
  Show(value);
  const auto [defaultNarrow, defaultWide] = NarrowAndWideWidths(value);
  ASSERT_LT(defaultNarrow, defaultWide);  // the default face is proportional

  // No system has this family. The checks below show that 12 is kept as an absolute size.
  value.SetFont(Font{"Lucida Console No Such Family", 12, platform::gui::fsNone});
  const auto [narrow, wide] = NarrowAndWideWidths(value);
  EXPECT_EQ(narrow, wide);
  const PangoFontDescription* used =
      gtk_widget_get_style(gtk_bin_get_child(GTK_BIN(value.Widget())))->font_desc;
  EXPECT_TRUE(pango_font_description_get_size_is_absolute(used));
  // Pango sizes are in units of 1/PANGO_SCALE, so 12 reads back as 12 * PANGO_SCALE.
  EXPECT_EQ(pango_font_description_get_size(used), 12 * PANGO_SCALE);

  // Changing only the style keeps the requested family name, even though it fell back, and makes
  // the face bold.
  value.SetFontStyle(platform::gui::fsBold);
  EXPECT_EQ(value.GetFont().Family, "Lucida Console No Such Family");
  used = gtk_widget_get_style(gtk_bin_get_child(GTK_BIN(value.Widget())))->font_desc;
  EXPECT_EQ(pango_font_description_get_weight(used), PANGO_WEIGHT_BOLD);
}

std::string BufferText(const Memo& memo) {
  // The Memo's widget is a scrolled window whose child is the text view.
  GtkTextBuffer* buffer =
      gtk_text_view_get_buffer(GTK_TEXT_VIEW(gtk_bin_get_child(GTK_BIN(memo.Widget()))));
  GtkTextIter start;
  GtkTextIter end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  // FALSE leaves out hidden characters. The returned copy must be freed with g_free.
  gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
  std::string result(text);
  g_free(text);
  return result;
}

TEST_F(ControlsTest, TheMemoKeepsItsLinesAndShowsThemLiterally) {
  Memo log("Logm", {"Logm"});
  // Clear drops the line given at construction, so Lines() below holds only the added lines.
  log.Clear();
  log.AddLine("Save period: 0m 10s");
  // The newline splits this into two lines, the markup characters stay literal and the invalid
  // byte is replaced.
  log.AddLine("<b>&_</b>\nsecond \xff");
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"Save period: 0m 10s", "<b>&_</b>", "second \xef\xbf\xbd"}));
  log.DeleteLine(0);
  log.DeleteLine(1);  // the last line
  EXPECT_EQ(log.LineCount(), 1U);
  EXPECT_EQ(log.Line(0), "<b>&_</b>");
  EXPECT_EQ(BufferText(log), "<b>&_</b>");
  log.AddLine("third");
  // Lines in the buffer are joined by single newlines, with none after the last.
  EXPECT_EQ(BufferText(log), "<b>&_</b>\nthird");
}

TEST_F(ControlsTest, ScrollToEndKeepsTheNewestLineInView) {
  Memo log("Logm", {});
  Show(log, 300, 80);
  for (int line = 0; line < 100; ++line) {
    log.AddLine("line " + std::to_string(line));
  }
  log.ScrollToEnd();
  GtkAdjustment* vertical = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(log.Widget()));
  // The loop pumps until the content is taller than the page and the scroll value is within one
  // pixel of upper minus page size, which is the bottom.
  EXPECT_TRUE(PumpUntil([vertical] {
    return gtk_adjustment_get_upper(vertical) > gtk_adjustment_get_page_size(vertical) &&
           gtk_adjustment_get_value(vertical) >=
               gtk_adjustment_get_upper(vertical) - gtk_adjustment_get_page_size(vertical) - 1;
  }));
  GtkWidget* horizontalBar = gtk_scrolled_window_get_hscrollbar(GTK_SCROLLED_WINDOW(log.Widget()));
  EXPECT_FALSE(gtk_widget_get_visible(horizontalBar));  // the lines fit across
}

// The colour of the window's pixel at the middle of the image, once the
// window has drawn what waits to be drawn.
std::vector<int> MiddleColour(GtkWidget* window) {
  // Pending redraws are painted now, so the pixel read back reflects the latest Show.
  gdk_window_process_updates(gtk_widget_get_window(window), TRUE);
  // A 1x1 pixel is read at window coordinates (30, 20). Show places the 40 by 20 image at (10,
  // 10), so its middle is at (10+20, 10+10).
  GdkPixbuf* pixel = gdk_pixbuf_get_from_drawable(nullptr, gtk_widget_get_window(window), nullptr,
                                                  10 + 20, 10 + 10, 0, 0, 1, 1);
  const guchar* rgb = gdk_pixbuf_get_pixels(pixel);
  // Only the first three channels are kept, as red, green and blue.
  std::vector<int> colour{rgb[0], rgb[1], rgb[2]};
  g_object_unref(pixel);
  return colour;
}

void Paint(const Image& image, double red, double blue) {
  cairo_t* cairo = cairo_create(image.Surface());
  // This fills the whole surface with one colour: red and blue from 0 to 1, green always 0.
  cairo_set_source_rgb(cairo, red, 0, blue);
  cairo_paint(cairo);
  cairo_destroy(cairo);
}

TEST_F(ControlsTest, TheImageShowsItsPictureAndReportsThePointer) {
  // The pixels are read back from the screen: the form opens away from the top
  // left and the middle, where the windows of the tests running beside this one
  // open (no window manager places them), so none covers it.
  gtk_window_move(GTK_WINDOW(Window()), 840, 760);
  Image graph("GrafIM", 40, 20);
  Show(graph);
  Paint(graph, 0, 1);
  graph.Show();
  // Full blue reads back as 255 in the third channel and 0 in the others.
  EXPECT_EQ(MiddleColour(Window()), (std::vector<int>{0, 0, 255}));
  Paint(graph, 1, 0);
  graph.Show();
  EXPECT_EQ(MiddleColour(Window()), (std::vector<int>{255, 0, 0}));

  std::vector<std::pair<int, int>> moves;
  graph.OnMouseMove = [&](int x, int y) { moves.emplace_back(x, y); };
  GdkEvent* motion = gdk_event_new(GDK_MOTION_NOTIFY);
  // The window is referenced because freeing the event releases its window.
  motion->motion.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(graph.Widget())));
  motion->motion.x = 7;
  motion->motion.y = 3;
  gtk_widget_event(graph.Widget(), motion);
  gdk_event_free(motion);
  // The event's coordinates reach OnMouseMove unchanged, as integers.
  EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{7, 3}}));
}

TEST_F(ControlsTest, ATimerTicksWhileEnabledAndStopsWhenItsHandlerDisablesIt) {
  Timer restore("restoretimer", 1);
  int ticks = 0;
  restore.OnTimer = [&] {
    // The handler disables its own timer on the third tick.
    if (++ticks == 3) {
      restore.SetEnabled(false);
    }
  };
  restore.SetEnabled(true);
  restore.SetEnabled(true);  // changes nothing
  EXPECT_TRUE(PumpUntil([&] { return ticks == 3; }));
  EXPECT_FALSE(restore.Enabled());
  // One more pass of pending events shows that no fourth tick was queued behind the third.
  app.ProcessMessages();
  EXPECT_EQ(ticks, 3);
}

}  // namespace
}  // namespace kqvx::test
