// What one run of a program holds outside Duktape: its site, its named items and the dispatch
// objects its proxies stand for. JavaScript objects keep only indexes into this table, so that
// the references end with the run even while its garbage still waits for Duktape's collector.
//
//   JScriptRun run(site, names);
//   JScriptRun::Scope current(run);   // what the native functions of this thread find
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "duktape.h"
#include "platform/script/Dispatch.h"
#include "platform/script/ScriptEngine.h"

namespace qs::jscript {

class JScriptRun {
 public:
  JScriptRun(IScriptSite* site, const std::vector<std::string>& namedItems)
      : site_(site), namedItems_(namedItems) {}
  ~JScriptRun() { ReleaseObjects(); }
  JScriptRun(const JScriptRun&) = delete;
  JScriptRun& operator=(const JScriptRun&) = delete;

  // The run of the calling thread's current program; a run inside a run restores the outer one.
  static JScriptRun& Current();
  class Scope {
   public:
    explicit Scope(JScriptRun& run);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    JScriptRun* outer_;
  };

  IScriptSite* Site() const { return site_; }
  const std::vector<std::string>& NamedItems() const { return namedItems_; }

  // The index of the object in the table, added when new.
  duk_uarridx_t Keep(const DispatchPtr& object);
  // The object at the index, or nullptr for an index this run did not hand out.
  IDispatch* Object(double index) const;
  // Drops every reference the run holds.
  void ReleaseObjects();

  // The line (from 0) of the last value the program threw, as Duktape records no line for a
  // value that is no Error; -1 before the first.
  int ThrownLine() const { return thrownLine_; }
  void SetThrownLine(int line) { thrownLine_ = line; }

 private:
  IScriptSite* site_;
  const std::vector<std::string>& namedItems_;
  std::vector<DispatchPtr> objects_;
  std::unordered_map<IDispatch*, duk_uarridx_t> indexes_;
  int thrownLine_ = -1;
};

}  // namespace qs::jscript
