#include <QSignalSpy>
#include <QTest>

#include "ui/design_session.h"

using namespace zerandi;

// The entry being typed in a field sits beside the design: the inputs as
// typed show it, the design does not, and it goes once it is committed, typed
// back to the design's value, replaced by another field's or left behind by
// another variant.
class DesignSessionTest : public QObject {
    Q_OBJECT
private slots:
    void typedEntrySitsBesideTheDesign();
};

void DesignSessionTest::typedEntrySitsBesideTheDesign() {
    DesignSession session;
    session.SetVariant(1, 2);
    session.MarkUnmodified();
    const DesignInputs design = session.Inputs();
    const double r2 = design[NumField::T6];
    QSignalSpy typed(&session, &DesignSession::typedEntryChanged);
    const auto typedR = [&session](NumField field) { return session.TypedInputs()[field]; };

    session.SetTypedEntry(NumField::T6, r2);  // the design's value: nothing typed
    QCOMPARE(typed.count(), 0);

    QSignalSpy fileState(&session, &DesignSession::fileStateChanged);
    session.SetTypedEntry(NumField::T6, 3);
    QCOMPARE(typed.count(), 1);
    QCOMPARE(typedR(NumField::T6), 3.0);
    QCOMPARE(session.Inputs()[NumField::T6], r2);
    QVERIFY(!session.Modified());
    QVERIFY(session.Unsaved());  // what a title marks from the first keystroke
    QCOMPARE(fileState.count(), 1);

    session.SetTypedEntry(NumField::T6, 0);  // kept within the field's range, as the field would
    QCOMPARE(typedR(NumField::T6), 0.01);

    session.SetTypedEntry(NumField::T5, 7);  // another field: the one entry moves there
    QCOMPARE(typedR(NumField::T5), 7.0);
    QCOMPARE(typedR(NumField::T6), r2);
    session.SetTypedEntry(NumField::T6, r2);  // the design's value in a field not typed in: no change
    QCOMPARE(typedR(NumField::T5), 7.0);

    session.SetInput(NumField::T5, 7);  // committed
    QCOMPARE(session.TypedInputs()[NumField::T5], session.Inputs()[NumField::T5]);
    session.SetTypedEntry(NumField::T6, 5);
    session.SetTypedEntry(NumField::T6, r2);  // typed back
    QCOMPARE(typedR(NumField::T6), r2);

    session.SetTypedEntry(NumField::T6, 5);
    session.SetVariant(1, 1);
    QCOMPARE(typedR(NumField::T6), session.Inputs()[NumField::T6]);

    session.SetVariant(1, 2);
    session.SetTypedEntry(NumField::T6, 6.8);
    session.CommitTypedEntry();
    QCOMPARE(session.Inputs()[NumField::T6], 6.8);
    QCOMPARE(session.TypedInputs()[NumField::T6], 6.8);
}

QTEST_GUILESS_MAIN(DesignSessionTest)
#include "design_session_test.moc"
