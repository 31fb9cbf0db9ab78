// IcxWebPageModule and IcxWebClientData: what makes a component a page, and the per-request
// client data of a page that renderers and client scripts read.
//
//   if (auto* page = As<IcxWebPageModule>(component)) page->GetPositioningType();
#pragma once

#include <string>

#include "platform/rtl/TypeInfo.h"

namespace qs {

class TStrings;
class IcxWebControl;
class TcxWebBrowserMeta;
// Declared with the browsers (framework/render/Browsers.h).
enum TcxWebPositioningType : int;

// The default language of a page's server-side script blocks.
QS_ENUM(TcxServerScript, JScript, VBScript);

// A page: controls, popup menus and template tags accept only such an owner.
class IcxWebPageModule {
 public:
  virtual ~IcxWebPageModule() = default;
  // The state text carried in the page's __FORMSTATE field.
  virtual std::string GetFormState() = 0;
  // The form's enctype text.
  virtual std::string GetEncodingTypeText() const = 0;
  // The positioning type, adjusted for the request's browser when one is known.
  virtual TcxWebPositioningType GetPositioningType() const = 0;
  virtual TcxServerScript GetServerScript() const = 0;
  // Restores the components' state from a state text.
  virtual void LoadState(const std::string& state) = 0;
  virtual void SetPositioningType(TcxWebPositioningType value) = 0;
  // Produces the page text from a template text.
  virtual std::string ProduceContent(const std::string& templateText) = 0;
  // Reads the posted values and raises the posted action.
  virtual void ProcessRequest() = 0;
};

// The client side of a page for the current request: browser, scroll and origin positions,
// active control, shift state, form action and values.
class IcxWebClientData {
 public:
  virtual ~IcxWebClientData() = default;
  // The control named by the posted __ACTIVECONTROLNAME, or nullptr.
  virtual IcxWebControl* GetActiveControl() const = 0;
  // The request's browser class; null without a request.
  virtual const TcxWebBrowserMeta* GetBrowser() = 0;
  // True when nothing of an earlier page was posted.
  virtual bool IsFirstRequest() const = 0;
  // The origin added to Left of every absolutely positioned control.
  virtual int GetLeftPos() const = 0;
  // The request's script name followed by its path info; empty without a request.
  virtual std::string GetFormAction() const = 0;
  // The posted __SHIFTSTATE.
  virtual int GetShiftState() const = 0;
  // The posted scroll position, __LEFTPOS and __TOPPOS.
  virtual int GetClientLeftPos() const = 0;
  virtual int GetClientTopPos() const = 0;
  // The origin added to Top of every absolutely positioned control.
  virtual int GetTopPos() const = 0;
  // The page's Values lines.
  virtual TStrings& GetValueList() = 0;
  virtual void SetActiveControl(IcxWebControl* control) = 0;
  virtual void SetLeftPos(int value) = 0;
  virtual void SetShiftState(int value) = 0;
  virtual void SetTopPos(int value) = 0;
};

}  // namespace qs
