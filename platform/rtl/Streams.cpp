/*
 * Implements byte streams over a fixed memory block, a byte vector and a string. The base class
 * builds exact-length transfers and the size query from the virtual Read, Write and Seek. The
 * in-memory classes pass their buffer and position to shared helpers, which bound reads, grow the
 * buffer on writes and work out seeks. A position may lie beyond the end: reads there give
 * nothing, and a write to a growable stream fills the gap.
 */
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/ReleasableMemory.h"

namespace qs {
namespace {

// The new position of a seek inside a stream of the given size; positions below zero are
// refused, positions beyond the end are allowed as for the platform's memory streams.
size_t SeekTarget(size_t pos, size_t size, int64_t offset, TSeekOrigin origin) {
  int64_t base = origin == TSeekOrigin::soBeginning ? 0
                 : origin == TSeekOrigin::soCurrent ? static_cast<int64_t>(pos)
                                                    : static_cast<int64_t>(size);
  // With size 10, offset -4 from soEnd gives 6, and offset 5 from soEnd gives 15, which is
  // accepted.
  int64_t target = base + offset;
  if (target < 0) throw EStreamError(msg::kReadError);
  return static_cast<size_t>(target);
}

size_t ReadFrom(const uint8_t* data, size_t size, size_t& pos, void* buffer, size_t count) {
  // Must come before the subtraction: size - pos is unsigned and would wrap for a position past
  // the end.
  if (pos >= size) return 0;
  size_t n = std::min(count, size - pos);
  std::memcpy(buffer, data + pos, n);
  pos += n;
  return n;
}

// Writes at the position of a growable container, growing it as needed.
template <class Container>
size_t WriteInto(Container& data, size_t& pos, const void* buffer, size_t count) {
  if (count == 0) return 0;
  // With 4 bytes held, the position at 6 and 2 bytes to write, the size becomes 8, and resize
  // fills bytes 4 and 5 with zeros.
  if (pos + count > data.size()) data.resize(pos + count);
  std::memcpy(data.data() + pos, buffer, count);
  pos += count;
  return count;
}

// Resizes a container, keeping the position inside it.
template <class Container>
void Resize(Container& data, size_t& pos, int64_t size) {
  data.resize(static_cast<size_t>(size));
  pos = std::min(pos, data.size());
}

}  // namespace

void TStream::SetSize(int64_t) {
  throw EStreamError("Stream size cannot be changed");
}

int64_t TStream::Size() {
  // The size is measured by seeking to the end, so the position is saved first and put back
  // afterwards.
  int64_t pos = Position();
  int64_t size = Seek(0, TSeekOrigin::soEnd);
  SetPosition(pos);
  return size;
}

void TStream::ReadBuffer(void* buffer, size_t count) {
  auto* p = static_cast<uint8_t*>(buffer);
  // Read may deliver less than asked, so the loop continues until count is used up; only a zero
  // result means the end. Bytes copied before the exception stay in the buffer.
  while (count > 0) {
    size_t n = Read(p, count);
    if (n == 0) throw EReadError(msg::kReadError);
    p += n;
    count -= n;
  }
}

void TStream::WriteBuffer(const void* buffer, size_t count) {
  auto* p = static_cast<const uint8_t*>(buffer);
  while (count > 0) {
    size_t n = Write(p, count);
    if (n == 0) throw EWriteError(msg::kWriteError);
    p += n;
    count -= n;
  }
}

size_t TPointerStream::Read(void* buffer, size_t count) {
  const size_t from = pos_;
  const size_t n = ReadFrom(data_, size_, pos_, buffer, count);
  // Memory that is read through once, such as a mapped upload, is given back behind the reader.
  ReleasePassed(std::string_view(reinterpret_cast<const char*>(data_), size_), from, pos_);
  return n;
}

size_t TPointerStream::Write(const void*, size_t) {
  // A result of zero makes WriteBuffer raise EWriteError for a non-empty block.
  return 0;
}

int64_t TPointerStream::Seek(int64_t offset, TSeekOrigin origin) {
  pos_ = SeekTarget(pos_, size_, offset, origin);
  return static_cast<int64_t>(pos_);
}

size_t TMemoryStream::Read(void* buffer, size_t count) {
  return ReadFrom(data_.data(), data_.size(), pos_, buffer, count);
}

size_t TMemoryStream::Write(const void* buffer, size_t count) {
  return WriteInto(data_, pos_, buffer, count);
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  pos_ = SeekTarget(pos_, data_.size(), offset, origin);
  return static_cast<int64_t>(pos_);
}

void TMemoryStream::SetSize(int64_t size) {
  Resize(data_, pos_, size);
}

void TMemoryStream::Clear() {
  data_.clear();
  pos_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
  source.SetPosition(0);
  // Size restores the position it finds, so the rewind above still holds when ReadBuffer starts.
  int64_t size = source.Size();
  data_.resize(static_cast<size_t>(size));
  if (size > 0) source.ReadBuffer(data_.data(), data_.size());
  pos_ = 0;
}

size_t TStringStream::Read(void* buffer, size_t count) {
  return ReadFrom(reinterpret_cast<const uint8_t*>(data_.data()), data_.size(), pos_, buffer,
                  count);
}

size_t TStringStream::Write(const void* buffer, size_t count) {
  return WriteInto(data_, pos_, buffer, count);
}

int64_t TStringStream::Seek(int64_t offset, TSeekOrigin origin) {
  pos_ = SeekTarget(pos_, data_.size(), offset, origin);
  return static_cast<int64_t>(pos_);
}

void TStringStream::SetSize(int64_t size) {
  Resize(data_, pos_, size);
}

std::string ReadRemaining(TStream& stream) {
  // Remaining is negative past the end, for instance 10 - 12 = -2; unclamped, the cast would ask
  // for an enormous string.
  std::string bytes(static_cast<size_t>(std::max<int64_t>(stream.Remaining(), 0)), '\0');
  stream.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

}  // namespace qs
