#pragma once
// Owns one file descriptor and closes it when it goes.

namespace kqvx::platform {

class UniqueFd {
public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes the descriptor held so far and takes `fd` (-1: none).
  void Reset(int fd = -1);
  // Gives the descriptor up without closing it.
  int Release();

private:
  int fd_ = -1;
};

}  // namespace kqvx::platform
