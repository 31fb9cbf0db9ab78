#include "framework/scripting/WebResponseDisp.h"

#include <string>

#include "framework/scripting/WebScriptProducer.h"

namespace qs {

const TcxScriptDispMeta& TcxWebResponseDispImp::StaticClass() {
  using W = TcxWebResponseDispImp;
  static const TcxScriptDispClass<W> info(
      "TcxWebResponseDispImp", &TcxScriptDispImpl::StaticClass(),
      &TcxWebScriptProducer::StaticClass(), [](TcxScriptMemberTable<W>& m) {
        m.Procedure("Write", {{"varText", TcxScriptType::Variant()}}, [](W& w, TcxScriptArgs args) {
          w.Object<TcxWebScriptProducer>().Write(std::get<Variant>(args[0]).AsString());
        });
        m.Procedure("WriteItem", {{"Index", TcxScriptType::Integer()}},
                    [](W& w, TcxScriptArgs args) {
                      w.Object<TcxWebScriptProducer>().WriteItem(
                          static_cast<int>(std::get<int64_t>(args[0])));
                    });
        m.ReadWrite(
            "Content", TcxScriptType::String(),
            [](W& w) -> TPropValue { return w.Object<TcxWebScriptProducer>().GetContent(); },
            [](W& w, const TPropValue& value) {
              w.Object<TcxWebScriptProducer>().SetContent(std::get<std::string>(value));
            });
      });
  return info;
}

}  // namespace qs
