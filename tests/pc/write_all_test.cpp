// Every byte reaches the descriptor though signals interrupt the writes and a pipe takes
// them a piece at a time; a reader that goes away is an error with the count written so far.
#include "pc/write_all.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>

namespace {

void on_signal(int /*signal*/) {}

TEST(WriteAll, GoesOnAfterInterruptedAndShortWrites) {
  // Without SA_RESTART a signal during a blocked write ends it early: short, or EINTR.
  struct sigaction action {};
  action.sa_handler = on_signal;
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGUSR1, &action, &before), 0);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string text(4 << 20, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 23);

  std::string got;
  std::thread reader([&] {
    char piece[4096];
    for (ssize_t n; (n = ::read(fds[0], piece, sizeof piece)) > 0;) got.append(piece, n);
  });
  std::atomic<bool> done = false;
  const pthread_t writer = ::pthread_self();
  std::thread interrupter([&] {
    while (!done) {
      ::pthread_kill(writer, SIGUSR1);
      std::this_thread::yield();
    }
  });
  const pc::Written written = pc::write_all(fds[1], text);
  done = true;
  interrupter.join();
  ::close(fds[1]);
  reader.join();
  ::close(fds[0]);
  ::sigaction(SIGUSR1, &before, nullptr);

  EXPECT_TRUE(written);
  EXPECT_EQ(written.count, text.size());
  EXPECT_TRUE(got == text) << "the bytes arrived " << got.size() << " of " << text.size();
}

TEST(WriteAll, ReaderGoneIsAnErrorWithTheCountWritten) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &before), 0);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  const pc::Written written = pc::write_all(fds[1], std::string(100, 'x'));
  ::close(fds[1]);
  ::sigaction(SIGPIPE, &before, nullptr);
  EXPECT_FALSE(written);
  EXPECT_EQ(written.error, EPIPE);
  EXPECT_EQ(written.count, 0u);
}

}  // namespace
