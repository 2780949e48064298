/*
 * Chains the application's exception handler to the live TCustomApplicationEvents components. The
 * first one constructed saves the application's OnException and installs DispatchException in its
 * place; the last one destroyed puts the saved handler back. Each exception then goes to every
 * component with a handler, oldest first, and only when none has one to the saved handler or to
 * ShowException.
 */
#include "forms/ApplicationEvents.h"

#include "core/Published.h"
#include "forms/Forms.h"

#include <algorithm>
#include <vector>

namespace vcl {

namespace {

// The live components, oldest first, and the application's handler from before the first.
struct TDispatch {
  std::vector<TCustomApplicationEvents*> components;
  TExceptionEvent previous;
};

TDispatch& Dispatch() {
  static TDispatch dispatch;
  return dispatch;
}

// Every component with a handler gets the exception; with none, the handler from before.
void DispatchException(TObject* sender, const Exception& error) {
  bool handled = false;
  // Walks a copy, because a handler that constructs or destroys one of these components changes
  // the list while it runs.
  for (TCustomApplicationEvents* component : std::vector(Dispatch().components)) {
    if (!component->OnException().Assigned()) continue;
    component->OnException()(sender, error);
    handled = true;
  }
  if (handled) return;
  if (Dispatch().previous.Assigned())
    Dispatch().previous(sender, error);
  else if (Application)
    Application->ShowException(error);
}

}  // namespace

TCustomApplicationEvents::TCustomApplicationEvents(TComponent* owner) : TComponent(owner) {
  TDispatch& dispatch = Dispatch();
  // Only the first component swaps the handler in; without an application nothing is installed.
  if (dispatch.components.empty() && Application) {
    dispatch.previous = Application->OnException();
    Application->SetOnException(&DispatchException);
  }
  dispatch.components.push_back(this);
}

TCustomApplicationEvents::~TCustomApplicationEvents() {
  TDispatch& dispatch = Dispatch();
  std::erase(dispatch.components, this);
  // The last one to leave restores the saved handler and clears the copy kept here.
  if (dispatch.components.empty() && Application) {
    Application->SetOnException(std::move(dispatch.previous));
    dispatch.previous = nullptr;
  }
}

void TApplicationEvents::DeclarePublished(TPublishedTable& table) {
  table.Property(L"OnException", &TCustomApplicationEvents::OnException, &TCustomApplicationEvents::SetOnException);
}

}  // namespace vcl
