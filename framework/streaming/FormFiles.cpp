/*
 * On start, this unit registers the non-control classes that forms hold and installs the reader
 * for stored forms. On finish it undoes both in reverse order.
 */
#include "streaming/FormFiles.h"

#include "core/ClassRegistry.h"
#include "forms/Application.h"
#include "forms/ApplicationEvents.h"
#include "forms/Form.h"
#include "forms/Forms.h"
#include "forms/Timer.h"
#include "graphics/ImageList.h"
#include "streaming/FormResource.h"

namespace vcl {

namespace {

void ReadStoredForm(TCustomForm& form) { ReadFormResource(form); }

void StartFormFiles() {
  // The framework's own classes that forms store besides controls (those register with
  // their units).
  RegisterClasses({TTimer::StaticClass(), TImageList::StaticClass(), TApplicationEvents::StaticClass()});
  SetFormReader(&ReadStoredForm);
}

void FinishFormFiles() {
  SetFormReader(nullptr);
  UnregisterClasses({TTimer::StaticClass(), TImageList::StaticClass(), TApplicationEvents::StaticClass()});
}

}  // namespace

const TUnit& FormFilesUnit() {
  // Built once on first call, naming FormsUnit as the unit it depends on.
  static const TUnit unit{L"FormFiles", {&FormsUnit}, &StartFormFiles, &FinishFormFiles};
  return unit;
}

}  // namespace vcl
