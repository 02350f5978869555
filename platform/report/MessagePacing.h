// Letting window messages through while the report component works on a
// long report: by time, after every 50 ms of work, rather than after every
// record, since each look at the message queue is a call into the window
// system that costs more than handling a record.
#pragma once

#include <functional>

class MessagePacer {
 public:
  // `let_through` handles the messages waiting; the first 50 ms count from
  // now.
  explicit MessagePacer(std::function<void()> let_through);
  // Runs `let_through` when 50 ms have passed since it last ran.
  void Tick();

 private:
  std::function<void()> let_through_;
  unsigned long last_;
};
