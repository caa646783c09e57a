/*
 * Keeps one process-wide sink, built on first use, and hands each line to it only while it holds a
 * function.
 */
#include "shell/comm_log.h"

#include <utility>

namespace kqvx::shell {
namespace {

CommLogSink& Sink() {
  static CommLogSink sink;
  return sink;
}

}  // namespace

void SetCommLogSink(CommLogSink sink) { Sink() = std::move(sink); }

void AddCommLog(const std::string& text) {
  if (Sink()) {
    Sink()(text);
  }
}

}  // namespace kqvx::shell
