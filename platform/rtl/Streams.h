// Streams: the abstract byte stream and the in-memory streams.
//
//   TMemoryStream s;
//   s.WriteBuffer("TPF0", 4);
//   s.SetPosition(0);
//   char sig[4];
//   s.ReadBuffer(sig, 4);   // raises EReadError "Stream read error" when fewer bytes remain
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// A positioned sequence of bytes.
class TStream {
 public:
  virtual ~TStream() = default;
  // Reads up to count bytes; returns how many were read (0 at the end).
  virtual size_t Read(void* buffer, size_t count) = 0;
  // Writes up to count bytes; returns how many were written.
  virtual size_t Write(const void* buffer, size_t count) = 0;
  // Moves the position; returns the new position from the beginning.
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
  // Changes the size (memory and file streams); others raise EStreamError.
  virtual void SetSize(int64_t size);

  int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
  int64_t Size();
  // Bytes from the position to the end.
  int64_t Remaining() { return Size() - Position(); }

  // Reads exactly count bytes or raises EReadError "Stream read error".
  void ReadBuffer(void* buffer, size_t count);
  // Writes exactly count bytes or raises EWriteError "Stream write error".
  void WriteBuffer(const void* buffer, size_t count);
  void WriteBuffer(std::string_view bytes) { WriteBuffer(bytes.data(), bytes.size()); }
};

// A stream over a read-only block of memory that it does not own (resources, mapped files).
class TPointerStream : public TStream {
 public:
  TPointerStream(const void* data, size_t size)
      : data_(static_cast<const uint8_t*>(data)), size_(size) {}
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  const uint8_t* Memory() const { return data_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// A growable stream in memory.
class TMemoryStream : public TStream {
 public:
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t size) override;

  const uint8_t* Memory() const { return data_.data(); }
  std::string_view View() const {
    return {reinterpret_cast<const char*>(data_.data()), data_.size()};
  }
  void Clear();
  // Replaces the content with the whole of the source.
  void LoadFromStream(TStream& source);

 private:
  std::vector<uint8_t> data_;
  size_t pos_ = 0;
};

// A memory stream whose content is a string of bytes.
class TStringStream : public TStream {
 public:
  explicit TStringStream(std::string data = {}) : data_(std::move(data)) {}
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t size) override;

  const std::string& DataString() const { return data_; }

 private:
  std::string data_;
  size_t pos_ = 0;
};

// The rest of the stream from its position, read whole; empty at or past the end.
std::string ReadRemaining(TStream& stream);

}  // namespace qs
