// OpenPageTemplate: where a page's template file comes from, and the process's copies of the
// template files it has read.
//
//   THandedStream t = OpenPageTemplate(producer->Dispatcher(), pageModule, info->GetPageFile());
//   if (auto* file = As<TPageTemplateStream>(t.Get())) file->Template().Text();   // read once
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "platform/rtl/Streams.h"
#include "platform/web/HandedStream.h"

namespace qs {

class TComponent;

// The text of a template file as it was when it was read, shared by every request that renders
// it and never changed; what a later stage reads from the text alone may be kept with it.
class TPageTemplate {
 public:
  // The template with this text.
  explicit TPageTemplate(std::string text) : text_(std::move(text)) {}
  TPageTemplate(const TPageTemplate&) = delete;
  TPageTemplate& operator=(const TPageTemplate&) = delete;

  // The file's bytes.
  const std::string& Text() const { return text_; }

  // What was kept with the text as a T, or nullptr; valid while the template lives.
  template <class T>
  const T* Kept() const {
    const void* kept = kept_.load(std::memory_order_acquire);
    return kept != nullptr && *keptType_ == typeid(T) ? static_cast<const T*>(kept) : nullptr;
  }
  // Keeps what was read from the text, which must depend on the text alone, unless something
  // is kept already; returns what is kept then as a T (nullptr when it is no T).
  template <class T>
  const T* Keep(std::shared_ptr<const T> read) const {
    std::lock_guard guard(keepLock_);
    if (kept_.load(std::memory_order_relaxed) == nullptr) {
      keptOwner_ = read;
      keptType_ = &typeid(T);
      kept_.store(read.get(), std::memory_order_release);
    }
    return Kept<T>();
  }

 private:
  const std::string text_;
  mutable std::mutex keepLock_;
  mutable std::shared_ptr<const void> keptOwner_;
  mutable const std::type_info* keptType_ = nullptr;
  // Set once, after keptOwner_ and keptType_: readers take no lock.
  mutable std::atomic<const void*> kept_{nullptr};
};

// A stream over the text of a template file as the process last read it; it keeps the text.
class TPageTemplateStream : public TPointerStream {
 public:
  // A stream at position 0 over the template's text.
  explicit TPageTemplateStream(std::shared_ptr<const TPageTemplate> page)
      : TPointerStream(page->Text().data(), page->Text().size()), template_(std::move(page)) {}

  // The template the stream reads.
  const TPageTemplate& Template() const { return *template_; }

 private:
  std::shared_ptr<const TPageTemplate> template_;
};

// The template named by the page info: no stream for an empty name; otherwise the stream of
// the dispatcher's locate-file service (IGetLocateFileService), else of the development file
// manager, else the file resolved against the directory of the module that holds the
// framework, opened for reading. A missing file raises EFOpenError "Cannot open file %s".
// That last file is read once per process and modification time (and size, and file): its
// stream is a TPageTemplateStream over the text read, re-read when the file changed.
THandedStream OpenPageTemplate(TComponent* dispatcher, TComponent* pageModule,
                               const std::string& fileName);

}  // namespace qs
