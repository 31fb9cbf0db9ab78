#include "platform/script/jscript/JScriptErrors.h"

#include <algorithm>
#include <optional>

#include "platform/rtl/Format.h"
#include "platform/script/Messages.h"
#include "platform/script/jscript/JScriptRun.h"
#include "platform/script/jscript/JScriptText.h"

namespace qs::jscript {
namespace {

// Hidden keys, which scripts cannot read or forge.
constexpr const char* kCodeKey = DUK_HIDDEN_SYMBOL("Code");
constexpr const char* kMemberKey = DUK_HIDDEN_SYMBOL("Member");

HResult CodeOfErrorClass(duk_errcode_t errorClass) {
  switch (errorClass) {
    case DUK_ERR_SYNTAX_ERROR:
      return kSyntaxErrorCode;
    case DUK_ERR_REFERENCE_ERROR:
      return kReferenceErrorCode;
    case DUK_ERR_TYPE_ERROR:
      return kTypeErrorCode;
    case DUK_ERR_RANGE_ERROR:
      return kRangeErrorCode;
    default:
      return kThrownValueCode;
  }
}

bool IsIdentifierByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x80 || c == '_' || c == '$' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
         (c >= 'A' && c <= 'Z');
}

// The characters before the first occurrence of the name as a whole word in the line (letter
// case ignored, as members' names are), or 0.
int PositionOf(std::string_view line, std::string_view name) {
  if (name.empty()) return 0;
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  for (size_t at = 0; at + name.size() <= line.size(); ++at) {
    bool same = true;
    for (size_t k = 0; k < name.size() && same; ++k) same = lower(line[at + k]) == lower(name[k]);
    if (!same || (at > 0 && IsIdentifierByte(line[at - 1])) ||
        (at + name.size() < line.size() && IsIdentifierByte(line[at + name.size()])))
      continue;
    int characters = 0;
    for (size_t k = 0; k < at; ++k)
      if ((static_cast<unsigned char>(line[k]) & 0xC0) != 0x80) ++characters;
    return characters;
  }
  return 0;
}

// The first name that Duktape's message quotes ("identifier 'x' undefined").
std::string_view QuotedName(std::string_view message) {
  const size_t open = message.find('\'');
  if (open == std::string_view::npos) return {};
  const size_t close = message.find('\'', open + 1);
  if (close == std::string_view::npos) return {};
  return message.substr(open + 1, close - open - 1);
}

// Duktape ends a compilation error's message with " (line N)", which Line already says.
void DropLineSuffix(std::string& message) {
  const size_t at = message.rfind(" (line ");
  if (at != std::string::npos && message.ends_with(')')) message.resize(at);
}

struct Description {
  std::string_view program;
  bool compiling;
  TScriptErrorInfo* info;
  std::string member;
  bool memberFailure;  // the error carries a member's result code
};

// Fills the description step by step, so that what was found stays when a step fails (a
// script's getter that throws, or the time-out that keeps firing).
duk_ret_t Describe(duk_context* ctx, void* udata) {
  Description& d = *static_cast<Description*>(udata);
  TScriptErrorInfo& info = *d.info;
  if (!duk_is_error(ctx, 0)) {
    info.Code = kThrownValueCode;
    info.Line = std::max(JScriptRun::Current().ThrownLine(), 0);
    info.Description = FromDuktapeText(duk_safe_to_string(ctx, 0));
    return 0;
  }
  d.memberFailure = duk_get_prop_string(ctx, 0, kCodeKey);
  info.Code = d.memberFailure ? static_cast<HResult>(duk_get_number(ctx, -1))
                              : CodeOfErrorClass(duk_get_error_code(ctx, 0));
  if (duk_get_prop_string(ctx, 0, kMemberKey)) d.member = TextAt(ctx, -1);
  duk_pop_2(ctx);
  if (duk_get_prop_string(ctx, 0, "lineNumber")) {
    const double line = duk_get_number_default(ctx, -1, 0);
    if (line >= 1 && line <= 1e9) info.Line = static_cast<int>(line) - 1;
  }
  duk_pop(ctx);
  duk_get_prop_string(ctx, 0, "message");
  info.Description = TextAt(ctx, -1);
  if (d.compiling) DropLineSuffix(info.Description);
  return 0;
}

}  // namespace

void ThrowError(duk_context* ctx, HResult code, std::string_view message, std::string_view member) {
  const std::string text(message);
  // No C file and line: Duktape then blames the script's line that called the member.
  duk_push_error_object_raw(ctx, DUK_ERR_ERROR, nullptr, 0, "%s", text.c_str());
  duk_push_number(ctx, code);
  duk_put_prop_string(ctx, -2, kCodeKey);
  if (!member.empty()) {
    PushText(ctx, member);
    duk_put_prop_string(ctx, -2, kMemberKey);
  }
  duk_throw_raw(ctx);
  // Duktape's configuration leaves its throw without noreturn for GCC.
  __builtin_unreachable();
}

void ThrowFailure(duk_context* ctx, HResult code, const TExcepInfo& error,
                  std::string_view member) {
  if (code == DISP_E_EXCEPTION && !error.Description.empty())
    ThrowError(ctx, code, error.Description, member);
  ThrowError(ctx, code, ResultText(code), member);
}

TScriptErrorInfo DescribeError(duk_context* ctx, duk_idx_t idx, std::string_view program,
                               const RunEnd& end) {
  TScriptErrorInfo info;
  info.Source =
      end.compiling ? msg::script::kJScriptCompilationError : msg::script::kJScriptRuntimeError;
  Description description{program, end.compiling, &info, {}, false};
  duk_dup(ctx, idx);
  duk_safe_call(ctx, Describe, &description, 1, 1);
  duk_pop(ctx);
  if (end.timedOut) {
    info.Code = E_ABORT;
    info.Description = Format(msg::script::kScriptTimedOut, {end.timeout.count()});
  } else if (end.outOfMemory && !description.memberFailure) {
    info.Code = E_OUTOFMEMORY;
    info.Description = ResultText(E_OUTOFMEMORY);
  }
  info.LineText = ProgramLine(program, info.Line);
  info.CharPosition =
      PositionOf(info.LineText,
                 description.member.empty() ? QuotedName(info.Description) : description.member);
  return info;
}

}  // namespace qs::jscript
