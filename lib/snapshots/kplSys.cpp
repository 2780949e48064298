/*
 * Walks a class's ancestor chain, starting at the class itself, and reports whether any name
 * matches one given name or appears in a sorted list; the control variants return false for a null
 * control, else start from its class.
 */
#include "snapshots/kplSys.h"

namespace kpl {

bool ClassMatchesName(vcl::TClass aClass, std::wstring_view className) {
  for (vcl::TClass c = aClass; c; c = c->Parent())
    if (c->NameIs(className)) return true;
  return false;
}

bool ControlMatchesName(const vcl::TObject* control, std::wstring_view className) {
  return control && ClassMatchesName(control->ClassType(), className);
}

bool ClassMatchesList(vcl::TClass aClass, const vcl::TStringList& classNames) {
  // Find writes a position here that nothing reads; only its found result decides.
  int index = 0;
  for (vcl::TClass c = aClass; c; c = c->Parent())
    if (classNames.Find(std::wstring(c->Name()), index)) return true;
  return false;
}

bool ControlMatchesList(const vcl::TObject* control, const vcl::TStringList& classNames) {
  return control && ClassMatchesList(control->ClassType(), classNames);
}

}  // namespace kpl
