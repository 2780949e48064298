/*
 * Application->CreateForm is shown to read a compiled-in form resource for classes that have one,
 * and to run OnCreate only after the read. A second or later instance of a stored class gets the
 * next free name with a numeric suffix. A resource that fails to read throws EFormError, runs no
 * OnCreate and leaves no form with Application. Each test keeps FormFilesUnit in scope with a
 * TUnitScope while forms are made, and a class with no resource gets an empty form.
 */
#include "core/Published.h"
#include "core/Units.h"
#include "forms/Form.h"
#include "forms/Forms.h"
#include "forms/Timer.h"
#include "streaming/FormFiles.h"
#include "streaming/Reader.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// A form class of a program, compiled in as the TSTOREDFORM resource.
class TStoredForm : public TForm {
  VCL_CLASS(TStoredForm, TForm)
public:
  using TForm::TForm;
  static void DeclarePublished(TPublishedTable& table) {
    table.Method(L"FormCreate", &TStoredForm::FormCreate);
    table.Method(L"Timer1Timer", &TStoredForm::Timer1Timer);
  }
  void FormCreate(TObject*) {
    auto* timer = static_cast<TTimer*>(FindComponent(L"Timer1"));
    // The flag is true only if, when OnCreate runs, neither the form nor Timer1 is still loading
    // and the timer already holds its stored Interval of 250. This shows the whole resource is
    // read before OnCreate.
    createdAfterLoading = !IsLoading() && timer && !timer->IsLoading() && timer->Interval() == 250;
  }
  void Timer1Timer(TObject*) {}
  bool createdAfterLoading = false;
};

// A form class whose stored form fails half way through.
class TBadForm : public TForm {
  VCL_CLASS(TBadForm, TForm)
public:
  using TForm::TForm;
  static void DeclarePublished(TPublishedTable& table) { table.Method(L"FormCreate", &TBadForm::FormCreate); }
  void FormCreate(TObject*) { created = true; }
  // The flag is static because a failed read returns no form to inspect. If it stays false,
  // FormCreate never ran.
  static inline bool created = false;
};

// A form class without a stored form.
class TCodeForm : public TForm {
  VCL_CLASS(TCodeForm, TForm)
public:
  using TForm::TForm;
};

TEST(FormFiles, CreateFormReadsTheFormsResourceBeforeOnCreate) {
  TUnitScope units{&FormFilesUnit};
  auto* form = Application->CreateForm<TStoredForm>();
  EXPECT_EQ(form->Name(), L"StoredForm");
  EXPECT_EQ(form->Caption(), L"Stored caption");
  EXPECT_EQ(form->Width(), 619);
  EXPECT_EQ(form->Position(), poScreenCenter);
  EXPECT_EQ(form->Color(), clBtnFace);
  EXPECT_EQ(form->Font()->Height(), -10);
  auto* timer = static_cast<TTimer*>(form->FindComponent(L"Timer1"));
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->OnTimer().HandlerName(), L"Timer1Timer");
  EXPECT_TRUE(form->createdAfterLoading);

  auto* plain = Application->CreateForm<TCodeForm>();
  EXPECT_EQ(plain->ComponentCount(), 0);
}

TEST(FormFiles, ASecondFormOfAStoredClassGetsTheNextFreeName) {
  TUnitScope units{&FormFilesUnit};
  auto* first = Application->CreateForm<TStoredForm>();
  auto* second = Application->CreateForm<TStoredForm>();
  auto* third = Application->CreateForm<TStoredForm>();
  EXPECT_EQ(first->Name(), L"StoredForm");
  // Names go StoredForm, StoredForm_1, StoredForm_2. After the second form is freed, the next form
  // takes _1 rather than _3.
  EXPECT_EQ(second->Name(), L"StoredForm_1");
  EXPECT_EQ(third->Name(), L"StoredForm_2");
  EXPECT_TRUE(second->createdAfterLoading) << "the second form is read whole";
  Free(second);
  EXPECT_EQ(Application->CreateForm<TStoredForm>()->Name(), L"StoredForm_1") << "a freed name is free again";
}

TEST(FormFiles, AFormThatCannotBeReadFailsWithTheReadersErrorAndLeavesNothing) {
  TUnitScope units{&FormFilesUnit};
  const int formsBefore = Application->ComponentCount();
  try {
    Application->CreateForm<TBadForm>();
    FAIL() << "the bad form was made";
  } catch (const EFormError& error) {
    EXPECT_EQ(error.Source(), L"TBadForm resource");
    // These are the line and column at which the reader reports the failure inside the TBadForm
    // resource.
    EXPECT_EQ(error.Line(), 8);
    EXPECT_EQ(error.Column(), 15);
  }
  // Comparing the counts shows that the half-read form was not left owned by Application. It was
  // also not made the main form.
  EXPECT_EQ(Application->ComponentCount(), formsBefore);
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_FALSE(TBadForm::created);
}

}  // namespace
