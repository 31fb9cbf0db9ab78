// TcxWebFileCacheManager: the framework's own client files (images and scripts) built into the
// module as resources, served to a request whose query string carries "loomfilecache_id_"
// followed by the file's name. One manager per process, made by the first such request from
// the resources of the module and kept until the services finalise; one process-wide lock,
// made by InitializeServices, guards its making and its items.
//
//   // "GET /app/It?x=1&loomfilecache_id_LOOMIMAGES_1X1.GIF"
//   if (HandleFileCacheRequest(request, response)) return true;  // answered from the cache
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Streams.h"

namespace qs {

class TWebRequest;
class TWebResponse;

// The query-string marker that addresses a cached file; the file's name follows it.
inline constexpr std::string_view kFileCacheMarker = "loomfilecache_id_";

// One cached file: its name (compared case-insensitively), its kind and its bytes.
class TcxWebFileCacheManagerItem {
 public:
  TcxWebFileCacheManagerItem(std::string name, uint8_t kind)
      : name_(std::move(name)), kind_(kind) {}

  const std::string& Name() const { return name_; }
  // kImageKind, kScriptKind or another number of the caller's.
  uint8_t Kind() const { return kind_; }
  TMemoryStream& Content() { return content_; }
  // The content type of the kind: "image/gif", "text/plain", or "" for another kind.
  std::string_view ContentType() const;

 private:
  std::string name_;
  uint8_t kind_;
  TMemoryStream content_;
};

class TcxWebFileCacheManager {
 public:
  // A resource whose upper-cased name contains "LOOMIMAGES_": served as "image/gif".
  static constexpr uint8_t kImageKind = 1;
  // One whose upper-cased name contains "LOOMJS_" (and not the image mark): "text/plain".
  static constexpr uint8_t kScriptKind = 2;

  // An empty cache. The process-wide one is filled by LoadModuleResources.
  TcxWebFileCacheManager() = default;
  TcxWebFileCacheManager(const TcxWebFileCacheManager&) = delete;
  TcxWebFileCacheManager& operator=(const TcxWebFileCacheManager&) = delete;

  // Adds every registered resource of an image or script name, in registration order.
  void LoadModuleResources();
  // Answers a request whose query carries the marker from the item named by the rest of the
  // query: its bytes and content type, or 304 without bytes when If-Modified-Since is not
  // earlier than the module date; an unknown name gets an empty body and an empty content
  // type. True for every request with the marker, false (nothing done) for any other.
  bool HandleRequest(TWebRequest& request, TWebResponse& response);
  // Replaces the bytes of the item of that name (any letter case), or appends a new item of
  // that name and kind with the stream's bytes (read from its start).
  TcxWebFileCacheManagerItem& AddItem(std::string_view name, TStream& stream, uint8_t kind);
  // Frees every item.
  void Clear();
  // The number of items.
  size_t Count() const;

 private:
  // The item of that name (any letter case), or nullptr; the caller holds the lock.
  TcxWebFileCacheManagerItem* Find(std::string_view name);

  std::vector<std::unique_ptr<TcxWebFileCacheManagerItem>> items_;  // insertion order
};

// The date a cached file counts as modified at: the module file's modification time, read on
// first use and kept; the time of that first use when the file cannot be examined.
TDateTime FileCacheModuleDate();
// The services' step for the cache: false at the cost of one search of the query string for a
// request without the marker (the manager is not made for it); otherwise the process-wide
// manager, made and filled on first use, answers it.
bool HandleFileCacheRequest(TWebRequest& request, TWebResponse& response);
// The process-wide manager, made and filled on first use.
TcxWebFileCacheManager& WebFileCacheManager();

// Made by InitializeServices and freed by FinalizeServices, with the manager and its items.
void InitializeFileCache();
void FinalizeFileCache();

}  // namespace qs
