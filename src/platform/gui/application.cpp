/*
 * Runs one never-destroyed application object that carries messages and synchronous calls from any
 * thread into the GUI thread. Post and Synchronize put items on queue_ and call Wake, which raises
 * wake_ at most once until OnWake clears wakePending_. OnWake then drains the queue on the GUI
 * thread through ProcessQueue, Dispatch and Deliver. Terminate closes the queue, which is what
 * ShuttingDown reads, and the next wake quits the loop; without a toolkit Run pumps the queue
 * itself. Message boxes run modal nested loops and are tracked in openBoxes_ so CloseBoxes can
 * answer them.
 */
#include "platform/gui/application.h"

#include <gtk/gtk.h>

#include <clocale>
#include <utility>

#include "platform/gui/gtk_text.h"
#include "platform/gui/handler_call.h"
#include "platform/gui/x_error_report.h"

namespace kqvx::platform::gui {
namespace {

// Information and any value not listed both end at GTK_MESSAGE_INFO.
GtkMessageType MessageTypeOf(BoxKind kind) {
  switch (kind) {
    case BoxKind::Question:
      return GTK_MESSAGE_QUESTION;
    case BoxKind::Error:
      return GTK_MESSAGE_ERROR;
    case BoxKind::Warning:
      return GTK_MESSAGE_WARNING;
    case BoxKind::Information:
      break;
  }
  return GTK_MESSAGE_INFO;
}

// Closing the box without a button counts as the harmless answer.
BoxResult ResultOf(BoxButtons buttons, gint response) {
  if (buttons == BoxButtons::Ok) {
    return BoxResult::Ok;
  }
  // Only GTK_RESPONSE_YES gives Yes, so GTK_RESPONSE_NONE, a close or Escape all give No.
  return response == GTK_RESPONSE_YES ? BoxResult::Yes : BoxResult::No;
}

// The letter keys of the buttons answer without Alt too, as the box has no
// text field to type into.
gboolean OnBoxKey(GtkWidget* box, GdkEventKey* event, gpointer) {
  // With Ctrl or Alt held the key is left to the normal handling, which already treats Alt+letter
  // as an access key.
  if ((event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0) {
    return FALSE;
  }
  // Tries the key as if the window's mnemonic modifier were held; TRUE, which stops further
  // handling, only when a button took it.
  return gtk_window_mnemonic_activate(GTK_WINDOW(box), event->keyval,
                                      gtk_window_get_mnemonic_modifier(GTK_WINDOW(box)));
}

}  // namespace

Application& Application::Instance() {
  // Never destroyed: a detached worker may still post while the process exits.
  static Application* const application = new Application();
  return *application;
}

bool Application::Initialize(int& argc, char**& argv) {
  // Stored before the toolkit check, so IsGuiThread holds even when no display opens.
  guiThread_.store(std::this_thread::get_id());
  hasToolkit_.store(gtk_init_check(&argc, &argv) != FALSE);
  if (hasToolkit_.load()) {
    ReportXErrorsAndGoOn();
    // Made only once, so a second Initialize keeps the first signal, whose callback captures this
    // object.
    if (!wake_) {
      wake_ = std::make_unique<WakeSignal>([this] { OnWake(); });
    }
  }
  // The toolkit takes the user's locale; our numbers and files always use '.'.
  std::setlocale(LC_NUMERIC, "C");
  return hasToolkit_.load();
}

void Application::BindToCurrentThread() {
  guiThread_.store(std::this_thread::get_id());
  // Without a toolkit, Run pumps the queue and Wake never touches wake_, which may not exist.
  hasToolkit_.store(false);
}

bool Application::HasToolkit() const { return hasToolkit_.load(); }

void Application::LoseToolkit() { hasToolkit_.store(false); }

bool Application::IsGuiThread() const { return guiThread_.load() == std::this_thread::get_id(); }

void Application::SetTitle(const std::string& title) {
  title_ = title;
  ApplyTitle();
}

std::string Application::Title() const { return title_; }

void Application::SetHint(const std::string& hint) { hint_ = hint; }

std::string Application::Hint() const { return hint_; }

void Application::SetHintPause(unsigned milliseconds) {
  hintPause_ = milliseconds;
  if (HasToolkit()) {
    // The value is kept for HintPause even without a toolkit, but only reaches GTK's settings with
    // one.
    g_object_set(gtk_settings_get_default(), "gtk-tooltip-timeout", static_cast<gint>(milliseconds),
                 nullptr);
  }
}

unsigned Application::HintPause() const { return hintPause_; }

WindowHandle Application::RegisterWindow(MessageHandler handler) {
  std::lock_guard lock(windowsMutex_);
  // Pre-increment under the lock: the first handle is 1, so 0 is never given out.
  const WindowHandle handle = ++lastHandle_;
  // Held by shared_ptr so Deliver can call the handler outside the lock even if it is unregistered
  // meanwhile.
  windows_.emplace(handle, std::make_shared<const MessageHandler>(std::move(handler)));
  return handle;
}

void Application::UnregisterWindow(WindowHandle handle) {
  std::lock_guard lock(windowsMutex_);
  windows_.erase(handle);
}

void Application::Post(WindowHandle target, std::uint32_t msg, std::int64_t wParam,
                       std::int64_t lParam) {
  if (target == 0) {
    return;
  }
  queue_.Post(Message{target, msg, wParam, lParam});
  Wake();
}

void Application::Send(WindowHandle target, std::uint32_t msg, std::int64_t wParam,
                       std::int64_t lParam) {
  // Runs on the caller's stack with no queue; an unregistered target does nothing.
  Deliver(Message{target, msg, wParam, lParam});
}

bool Application::Synchronize(const std::function<void()>& fn) {
  if (ShuttingDown()) {
    return false;
  }
  // Queueing here would deadlock, as only this thread drains the queue.
  if (IsGuiThread()) {
    fn();
    return true;
  }
  // Shared between the queue and this waiter; the result of Wait is what the caller gets.
  const auto call = std::make_shared<SyncCall>(fn);
  if (!queue_.Call(call)) {
    return false;
  }
  Wake();
  return call->Wait();
}

void Application::ProcessMessages() {
  ProcessQueue();
  if (HasToolkit()) {
    while (gtk_events_pending()) {
      // FALSE: handles only events already pending, never blocks for new ones.
      gtk_main_iteration_do(FALSE);
    }
  }
}

void Application::Run() {
  // Set before Wake, which raises nothing while running_ is false; messages posted earlier have
  // waited in the queue until now.
  running_.store(true);
  if (HasToolkit()) {
    if (mainWindow_ != nullptr) {
      // The window alone: a control it holds keeps its own visible flag.
      gtk_widget_show(static_cast<GtkWidget*>(mainWindow_));
    }
    Wake();
    // A Terminate that came first keeps the loop from starting at all.
    if (!ShuttingDown()) {
      gtk_main();
    }
  } else {
    while (!ShuttingDown()) {
      // Shutdown is checked only after each pass.
      queue_.WaitForItem();
      ProcessQueue();
    }
  }
  running_.store(false);
}

void Application::Terminate() {
  // Closing the queue is what ShuttingDown reports from now on.
  queue_.Close();
  if (HasToolkit()) {
    // Any thread: the loop quits at its next turn on the GUI thread.
    wake_->Raise();
  }
}

bool Application::ShuttingDown() const { return queue_.Closed(); }

void Application::SetMainWindow(void* gtkWindow) {
  mainWindow_ = gtkWindow;
  if (gtkWindow != nullptr) {
    // After the default handler, so the window already has its GdkWindow when ApplyTitle runs.
    g_signal_connect_after(gtkWindow, "realize", G_CALLBACK(&Application::OnMainWindowRealized),
                           this);
    // Applied now too, in case the window is already realized.
    ApplyTitle();
  }
}

void* Application::MainWindow() const { return mainWindow_; }

void Application::Minimize() {
  if (HasToolkit() && mainWindow_ != nullptr) {
    gtk_window_iconify(GTK_WINDOW(mainWindow_));
  }
}

BoxResult Application::MessageBox(const std::string& text, const std::string& caption, BoxKind kind,
                                  BoxButtons buttons) {
  if (!HasToolkit() || boxesClosed_) {
    // No box is shown: the harmless answer is Ok, or No for Yes/No.
    return ResultOf(buttons, GTK_RESPONSE_NONE);
  }
  // The text goes in as a "%s" argument, so a '%' in it is printed literally.
  GtkWidget* dialog = gtk_message_dialog_new(
      mainWindow_ != nullptr ? GTK_WINDOW(mainWindow_) : nullptr, GTK_DIALOG_MODAL,
      MessageTypeOf(kind), buttons == BoxButtons::Ok ? GTK_BUTTONS_OK : GTK_BUTTONS_YES_NO, "%s",
      ValidUtf8(text).c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), ValidUtf8(caption).c_str());
  gtk_dialog_set_default_response(GTK_DIALOG(dialog),
                                  buttons == BoxButtons::Ok ? GTK_RESPONSE_OK : GTK_RESPONSE_YES);
  g_signal_connect(dialog, "key-press-event", G_CALLBACK(&OnBoxKey), nullptr);
  // Held, as another client may destroy the box's window and the toolkit the box.
  g_object_ref(dialog);
  // Recorded for CloseBoxes and for BoxOpen, which the tooltip handler checks.
  openBoxes_.push_back(dialog);
  // The toolkit asks again, as on a move of the pointer, and the controls
  // now answer with no tooltip.
  gtk_tooltip_trigger_tooltip_query(gtk_widget_get_display(dialog));
  // A nested loop; wakes keep delivering posted messages while it runs.
  const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  // Removed before destroying, so BoxOpen turns false and CloseBoxes never sees a dead box.
  std::erase(openBoxes_, static_cast<void*>(dialog));
  gtk_widget_destroy(dialog);
  // Drops the extra reference taken above.
  g_object_unref(dialog);
  return ResultOf(buttons, response);
}

void Application::CloseBoxes() {
  // Set first, so a box a handler tries to open later returns at once.
  boxesClosed_ = true;
  // Each box's loop ends once control returns to it; the innermost first.
  for (void* box : openBoxes_) {
    // GTK_RESPONSE_NONE is turned into No or Ok by ResultOf.
    gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_NONE);
  }
}

bool Application::BoxesClosed() const { return boxesClosed_; }

bool Application::BoxOpen() const { return !openBoxes_.empty(); }

std::size_t Application::PendingCount() const { return queue_.Size(); }

// hasToolkit_, lastHandle_, hintPause_ and wake_ stay as they are, so handles go on counting up.
void Application::ResetForTest() {
  {
    std::lock_guard lock(windowsMutex_);
    windows_.clear();
  }
  queue_.Reset();
  running_.store(false);
  mainWindow_ = nullptr;
  boxesClosed_ = false;
  title_.clear();
  hint_.clear();
  guiThread_.store(std::this_thread::get_id());
}

void Application::ProcessQueue() {
  // Counts from a snapshot: with 3 items queued, a handler posting 2 more leaves those 2 for the
  // next wake or pass.
  for (std::size_t count = queue_.Size(); count > 0; --count) {
    const std::optional<QueueItem> item = queue_.Pop();
    // A nested loop run by an earlier handler may already have taken the remaining items.
    if (!item) {
      return;
    }
    // A handler may run a nested loop (a message box) that this pass cannot
    // leave: what waits behind it is handed out by the next wake, in that loop.
    if (queue_.Size() > 0) {
      Wake();
    }
    Dispatch(*item);
  }
}

void Application::Dispatch(const QueueItem& item) {
  CallHandler("message handler", [&] {
    if (const auto* message = std::get_if<Message>(&item)) {
      Deliver(*message);
    } else {
      // The item is either a Message or a SyncCall shared with its waiter.
      std::get<std::shared_ptr<SyncCall>>(item)->Run();
    }
  });
}

void Application::Deliver(const Message& message) {
  std::shared_ptr<const MessageHandler> handler;
  {
    std::lock_guard lock(windowsMutex_);
    // Only the lookup is locked; the handler runs outside it, so it may register, unregister or
    // post without deadlocking on the non-recursive mutex.
    const auto window = windows_.find(message.target);
    if (window == windows_.end()) {
      return;
    }
    handler = window->second;
  }
  (*handler)(message);
}

void Application::Wake() {
  // exchange lets only the first Wake since the last OnWake raise the signal.
  if (HasToolkit() && running_.load() && !wakePending_.exchange(true)) {
    wake_->Raise();
  }
}

void Application::OnWake() {
  // Cleared before draining, so a post during the drain raises a fresh wake instead of being
  // missed.
  wakePending_.store(false);
  if (running_.load()) {
    ProcessQueue();
  }
  // gtk_main_level is above 0 only inside a running loop, so gtk_main_quit is never called outside
  // one.
  if (ShuttingDown() && gtk_main_level() > 0) {
    gtk_main_quit();
  }
}

void Application::ApplyTitle() {
  // Nothing is done until there is both a main window and a non-empty title.
  if (mainWindow_ == nullptr || title_.empty()) {
    return;
  }
  // The GdkWindow exists only once the window is realized; before that, OnMainWindowRealized
  // applies the title.
  if (GdkWindow* window = gtk_widget_get_window(static_cast<GtkWidget*>(mainWindow_))) {
    gdk_window_set_icon_name(window, ValidUtf8(title_).c_str());
  }
}

void Application::OnMainWindowRealized(void* widget, void* self) {
  auto* application = static_cast<Application*>(self);
  // The handler stays connected to windows set earlier, so only the current main window gets the
  // title.
  if (widget == application->mainWindow_) {
    application->ApplyTitle();
  }
}

}  // namespace kqvx::platform::gui
