#pragma once
// The application object: our own message queue into the GUI thread, the
// synchronous call from worker threads, the run loop, minimise and message boxes.
//
// The queue is ours (a mutex and a deque), and so is the wake-up of the GUI
// thread (wake_signal.h); GTK only runs the loop. Without a display (unit tests)
// the queue and the synchronous call work all the same, pumped by
// ProcessMessages() on the thread that counts as the GUI thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/message.h"
#include "platform/gui/message_queue.h"
#include "platform/gui/wake_signal.h"

namespace kqvx::platform::gui {

enum class BoxKind { Information, Question, Error, Warning };
enum class BoxButtons { Ok, YesNo };
enum class BoxResult { Ok, Yes, No };

class Application {
public:
  static Application& Instance();

  // Initialises GTK with the process arguments, removing the toolkit's own options
  // from them, and makes the calling thread the GUI thread. Returns false when no
  // display can be opened.
  bool Initialize(int& argc, char**& argv);
  // Makes the calling thread the GUI thread without a toolkit (tests, headless use).
  void BindToCurrentThread();
  bool HasToolkit() const;
  // The display has gone: from now on the application works as without a
  // toolkit (its loop is not run again, no box opens). Any thread.
  void LoseToolkit();
  bool IsGuiThread() const;

  // The application's title, apart from the window caption: the main window's
  // icon name (what task bars and the minimised window show).
  void SetTitle(const std::string& title);
  std::string Title() const;
  // The application's own hint text.
  void SetHint(const std::string& hint);
  std::string Hint() const;
  // How long the pointer rests on a control before its tooltip shows.
  void SetHintPause(unsigned milliseconds);
  unsigned HintPause() const;

  // Windows receive the messages posted or sent to their handle. Handles are never 0.
  WindowHandle RegisterWindow(MessageHandler handler);
  void UnregisterWindow(WindowHandle handle);

  // Any thread; never blocks. Messages to handle 0 or to an unregistered handle are
  // dropped. Messages posted by one thread are delivered in posting order.
  void Post(WindowHandle target, std::uint32_t msg, std::int64_t wParam, std::int64_t lParam);
  // GUI thread only: the handler has run when Send returns.
  void Send(WindowHandle target, std::uint32_t msg, std::int64_t wParam, std::int64_t lParam);

  // Runs `fn` on the GUI thread and waits until it has run; on the GUI thread it
  // runs at once. Returns false, without running `fn`, once shutdown has begun
  // (also for a call already waiting), so no thread hangs on a loop that stopped.
  bool Synchronize(const std::function<void()>& fn);

  // One pass over what is pending: posted messages, synchronous calls and (with
  // the toolkit) pending toolkit events. Never blocks. GUI thread only.
  void ProcessMessages();
  // Shows the main window (a control in it that is hidden stays so), then runs
  // the loop until Terminate(). GUI thread only.
  // Without a toolkit it pumps the queue until Terminate().
  void Run();
  // Ends Run() and begins shutdown: waiting and later synchronous calls are released.
  void Terminate();
  bool ShuttingDown() const;

  // The application's main toplevel window (a GtkWidget*), for minimise and for
  // message boxes' parent.
  void SetMainWindow(void* gtkWindow);
  void* MainWindow() const;
  void Minimize();
  // A modal message box; text and caption are literal. While one is open, no
  // control shows its tooltip, and one showing as it opens goes. With Yes and
  // No, Enter answers Yes, Escape or closing the box No; the access keys of the
  // buttons work with and without Alt. Posted messages are delivered only once
  // Run() has begun (before that, e.g. the help box at start-up, they wait in
  // the queue); inside Run() they keep being delivered while a box is open, as
  // in any nested loop. Once the boxes are closed (below) it returns the
  // harmless answer at once.
  BoxResult MessageBox(const std::string& text, const std::string& caption, BoxKind kind,
                       BoxButtons buttons);
  // At the session's end nobody answers a box: every open box ends as by its
  // harmless answer (No, or OK), and none opens any more. GUI thread only.
  void CloseBoxes();
  bool BoxesClosed() const;
  // Whether a message box is open now.
  bool BoxOpen() const;

  // Queued messages and synchronous calls not yet handled.
  std::size_t PendingCount() const;

  // Tests: forget windows, queued messages and shutdown, and bind to the calling thread.
  void ResetForTest();

private:
  Application() = default;

  // Handles at most what was queued when the pass began, so a handler that posts
  // again cannot keep the pass going for ever.
  void ProcessQueue();
  void Dispatch(const QueueItem& item);
  void Deliver(const Message& message);
  // Has the toolkit's loop drain the queue, once Run() has begun.
  void Wake();
  // On the GUI thread after a wake: drains the queue, and ends the loop once
  // shutdown has begun.
  void OnWake();
  // The title as the main window's icon name, once the window has one.
  void ApplyTitle();
  static void OnMainWindowRealized(void* widget, void* self);

  MessageQueue queue_;
  mutable std::mutex windowsMutex_;
  std::map<WindowHandle, std::shared_ptr<const MessageHandler>> windows_;
  WindowHandle lastHandle_ = 0;
  std::atomic<std::thread::id> guiThread_{std::this_thread::get_id()};
  std::atomic<bool> hasToolkit_{false};
  std::atomic<bool> running_{false};
  std::atomic<bool> wakePending_{false};
  // Made with the toolkit; never destroyed, as the application is not.
  std::unique_ptr<WakeSignal> wake_;
  void* mainWindow_ = nullptr;
  // The boxes open now, innermost last (GtkWidget*).
  std::vector<void*> openBoxes_;
  bool boxesClosed_ = false;
  std::string title_;
  std::string hint_;
  unsigned hintPause_ = 0;
};

}  // namespace kqvx::platform::gui
