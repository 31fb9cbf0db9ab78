/*
 * Answers text measurements in whole pixels and holds the one device the process shares. A
 * measurement first asks the font cache for the font's entry, which carries the face, the em size
 * in pixels and the finished metrics; only the text width is computed here. The shared device is
 * created under a mutex, by explicit initialization or by first use, whichever comes first.
 */
#include "platform/gdi/ScreenDevice.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

#include "platform/gdi/FontCache.h"
#include "platform/gdi/FontLibrary.h"
#include "platform/gdi/Messages.h"
#include "platform/gdi/MulDiv.h"
#include "platform/rtl/Exceptions.h"

namespace qs {
namespace {

// A check-box glyph is 13 pixels square at 96 dots per inch.
constexpr int kCheckBoxGlyph = 13;

// The process-wide device: published once through the atomic pointer, so that every later
// call reads it without the lock.
struct TScreenSlot {
  std::mutex mutex;
  std::unique_ptr<TScreenDevice> device;
  std::atomic<TScreenDevice*> ready{nullptr};
};

TScreenSlot& Slot() {
  static TScreenSlot slot;
  return slot;
}

}  // namespace

TScreenDevice::TScreenDevice(const TScreenSettings& settings)
    : pixelsPerInch_(settings.PixelsPerInch) {
  Assert(pixelsPerInch_ > 0, "Invalid screen resolution");
  library_ = std::make_unique<detail::TFontLibrary>(settings.FontConfigFile);
  cache_ = std::make_unique<detail::TFontCache>(*library_, pixelsPerInch_);
}

TScreenDevice::~TScreenDevice() = default;

TSize TScreenDevice::GetTextExtentPoint(const TLogFont& font, std::string_view text) const {
  const detail::TFontEntry& entry = cache_->Find(font);
  double units = static_cast<double>(entry.Face->TextAdvance(text));
  // For example, 2500 units of a 1000-unit em at 13.5 pixels per em give 33.75, so 34 pixels.
  double width = std::ceil(units * entry.PixelsPerEm / entry.Face->Design().UnitsPerEm);
  // Clamped while still a double, because converting a value beyond int's range is undefined.
  double widest = static_cast<double>(std::numeric_limits<int>::max());
  return TSize{static_cast<int>(std::min(width, widest)), entry.Metric.Height};
}

TTextMetric TScreenDevice::GetTextMetrics(const TLogFont& font) const {
  return cache_->Find(font).Metric;
}

std::string TScreenDevice::GetTextFace(const TLogFont& font) const {
  return cache_->Find(font).Face->Family();
}

TSize TScreenDevice::CheckBoxBitmapSize() const {
  // At 120 dots per inch, 13 * 120 / 96 = 16.25 rounds to 16, giving an image of 64 by 48.
  int glyph = MulDiv(kCheckBoxGlyph, pixelsPerInch_, 96);
  return TSize{4 * glyph, 3 * glyph};
}

TScreenDevice& ScreenDevice() {
  TScreenSlot& slot = Slot();
  if (TScreenDevice* device = slot.ready.load(std::memory_order_acquire)) return *device;
  std::lock_guard lock(slot.mutex);
  // Checked again under the lock, since another thread may have created the device after the load
  // above.
  if (slot.device == nullptr) {
    slot.device = std::make_unique<TScreenDevice>();
    slot.ready.store(slot.device.get(), std::memory_order_release);
  }
  return *slot.device;
}

void InitializeScreenDevice(const TScreenSettings& settings) {
  TScreenSlot& slot = Slot();
  std::lock_guard lock(slot.mutex);
  if (slot.device != nullptr) throw EInvalidOperation(msg::gdi::kScreenDeviceInUse);
  slot.device = std::make_unique<TScreenDevice>(settings);
  slot.ready.store(slot.device.get(), std::memory_order_release);
}

}  // namespace qs
