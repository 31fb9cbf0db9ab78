/*
 * Keeps named images and scripts in memory and answers requests whose query string carries the
 * marker, with the stored bytes or a 304. One lazily made manager holds the items; its first use
 * copies the matching module resources in through AddItem. A single recursive lock guards both the
 * making and the item list, and it exists only between InitializeFileCache and FinalizeFileCache,
 * so calls that take it outside that span fail an assertion.
 */
#include "framework/services/WebFileCacheManager.h"

#include <mutex>

#include "framework/services/Messages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ModuleFile.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/SysUtils.h"
#include "platform/web/WebRequest.h"
#include "platform/web/WebResponse.h"

namespace qs {

namespace {

// Re-entrant like the platform's critical section: the manager is made under the lock and
// fills itself through AddItem, which takes it again.
struct FileCache {
  std::unique_ptr<std::recursive_mutex> lock;
  std::unique_ptr<TcxWebFileCacheManager> manager;
};

FileCache& Cache() {
  static FileCache cache;
  return cache;
}

std::recursive_mutex& CacheLock() {
  Assert(Cache().lock != nullptr, msg::services::kFileCacheNotInitialized);
  return *Cache().lock;
}

}  // namespace

std::string_view TcxWebFileCacheManagerItem::ContentType() const {
  switch (kind_) {
    case TcxWebFileCacheManager::kImageKind:
      return "image/gif";
    case TcxWebFileCacheManager::kScriptKind:
      return "text/plain";
    default:
      return "";
  }
}

void TcxWebFileCacheManager::LoadModuleResources() {
  for (const std::string& name : EnumerateResources()) {
    const std::string upper = UpperCase(name);
    uint8_t kind = 0;
    if (upper.find("LOOMIMAGES_") != std::string::npos) {
      kind = kImageKind;
    } else if (upper.find("LOOMJS_") != std::string::npos) {
      kind = kScriptKind;
    } else {
      continue;
    }
    TResourceStream bytes(name);
    AddItem(name, bytes, kind);
  }
}

bool TcxWebFileCacheManager::HandleRequest(TWebRequest& request, TWebResponse& response) {
  const std::string query = request.Query();
  const size_t marker = query.find(kFileCacheMarker);
  if (marker == std::string::npos) return false;
  // Everything after the marker is the name, so the marker has to come last: in
  // "x=1&loomfilecache_id_A.GIF" the name is "A.GIF", while a further "&y=2" would become part of
  // it.
  const std::string_view name = std::string_view(query).substr(marker + kFileCacheMarker.size());
  if (response.ContentStream() == nullptr)
    response.SetContentStream(THandedStream::Owned(std::make_unique<TMemoryStream>()));
  TStream& body = *response.ContentStream();
  std::string_view contentType;
  {
    // Held until the bytes are copied, since Clear or a replacing AddItem on another thread could
    // free or overwrite the item in use.
    std::lock_guard guard(CacheLock());
    if (TcxWebFileCacheManagerItem* item = Find(name)) {
      contentType = item->ContentType();
      const TDateTime ifModifiedSince = request.IfModifiedSince();
      // A date of -1 counts as none and leads to a full answer.
      if (ifModifiedSince != -1 && ifModifiedSince >= FileCacheModuleDate()) {
        response.SetStatusCode(304);
      } else {
        body.Seek(0, TSeekOrigin::soEnd);
        body.WriteBuffer(item->Content().View());
      }
    }
  }
  body.SetPosition(0);
  response.SetContentType(std::string(contentType));
  return true;
}

TcxWebFileCacheManagerItem& TcxWebFileCacheManager::AddItem(std::string_view name, TStream& stream,
                                                            uint8_t kind) {
  std::lock_guard guard(CacheLock());
  // Items are held by pointer, so the reference returned here survives later growth of the list,
  // though not Clear. For a name already present the kind argument is not used.
  TcxWebFileCacheManagerItem* item = Find(name);
  if (item == nullptr)
    item =
        items_.emplace_back(std::make_unique<TcxWebFileCacheManagerItem>(std::string(name), kind))
            .get();
  stream.SetPosition(0);
  item->Content().LoadFromStream(stream);
  return *item;
}

void TcxWebFileCacheManager::Clear() {
  std::lock_guard guard(CacheLock());
  items_.clear();
}

size_t TcxWebFileCacheManager::Count() const {
  std::lock_guard guard(CacheLock());
  return items_.size();
}

TcxWebFileCacheManagerItem* TcxWebFileCacheManager::Find(std::string_view name) {
  for (const auto& item : items_)
    if (SameText(item->Name(), name)) return item.get();
  return nullptr;
}

TDateTime FileCacheModuleDate() {
  static const TDateTime date = ModuleFileTime().value_or(NowUTC());
  return date;
}

bool HandleFileCacheRequest(TWebRequest& request, TWebResponse& response) {
  if (request.Query().find(kFileCacheMarker) == std::string::npos) return false;
  return WebFileCacheManager().HandleRequest(request, response);
}

TcxWebFileCacheManager& WebFileCacheManager() {
  std::lock_guard guard(CacheLock());
  std::unique_ptr<TcxWebFileCacheManager>& manager = Cache().manager;
  if (manager == nullptr) {
    // Stored in the cache only once filled: if loading throws, manager stays null and the next
    // call starts again.
    auto made = std::make_unique<TcxWebFileCacheManager>();
    made->LoadModuleResources();
    manager = std::move(made);
  }
  return *manager;
}

void InitializeFileCache() {
  Cache().lock = std::make_unique<std::recursive_mutex>();
}

void FinalizeFileCache() {
  // No request may still be running: this frees the manager without taking the lock, and
  // references obtained from WebFileCacheManager die with it.
  Cache().manager.reset();
  Cache().lock.reset();
}

}  // namespace qs
