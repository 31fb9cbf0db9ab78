// TcxWebPanel: a container control drawn as a frame with a caption in its top border. Its
// children are written inside the frame's client cell, whose area starts 8 pixels right of and
// 16 pixels below the panel's corner.
//
//   auto* box = page->Create<TcxWebPanel>("Address");
//   box->SetParent(page);
//   box->SetCaption("Your address");
//   street->SetParent(box);        // written inside the panel's frame
//
// The frame's colours and widths are those of the borders of the panel's Default style item
// (black lines 1 pixel wide without one).
#pragma once

#include <memory>

#include "framework/controls/WebContainerControl.h"

namespace qs {

class TcxWebPanel;

// What a design environment asks of a panel ({B46E57AA-5460-4BDE-A97E-9C75BEE3114E}).
class IcxWebPanelDesign {
 public:
  virtual ~IcxWebPanelDesign() = default;
  // The designer's object for the panel: none at run time.
  virtual TObject* GetDesignObject() = 0;
  // The panel itself.
  virtual TcxWebPanel* GetPanel() = 0;
};

class TcxWebPanel : public TcxWebContainerControl, public IcxWebPanelDesign {
  QS_CLASS(TcxWebPanel)
 public:
  // A panel of 185 by 41 pixels without caption.
  explicit TcxWebPanel(TComponent* owner);

  // A TcxWebPanelHelper.
  std::unique_ptr<TcxCustomWebContainerControlHelper> CreateHelper() override;
  // The panel renderer.
  void RegisterRenderers() override;

  // IcxWebPanelDesign: none; the panel.
  TObject* GetDesignObject() override { return nullptr; }
  TcxWebPanel* GetPanel() override { return this; }
};

// The helper of a panel: the client area lies 8 pixels right and 16 pixels down.
class TcxWebPanelHelper : public TcxWebContainerControlHelper {
 public:
  using TcxWebContainerControlHelper::TcxWebContainerControlHelper;
  // 8.
  int GetClientLeft() const override;
  // 16.
  int GetClientTop() const override;
};

}  // namespace qs
