#include "common/BoxRule.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

namespace qv {

namespace {

const QString HolderName = QStringLiteral("qvBoxRule");

// Takes the rest of the click during whose press a refusal was told: the press that is
// still to be delivered and its release. When the release never comes (a real user lets
// go of the button while the message is up, and Qt drops it) the next press ends the
// taking and goes through.
class RefusedClick : public QObject {
public:
    RefusedClick() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (!watched->isWidgetType())
            return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (m_pressTaken) {
                finish();
                return false;
            }
            m_pressTaken = true;
            e->accept();
            return true;
        case QEvent::MouseButtonRelease:
            finish();
            e->accept();
            return true;
        default:
            return false;
        }
    }

private:
    void finish() {
        qApp->removeEventFilter(this);
        deleteLater();
    }

    bool m_pressTaken = false;
};

// Lives as a child of its box and goes with it.
class RuleHolder : public QObject {
public:
    RuleHolder(QWidget* box, QLineEdit* edit, BoxRule rule, ProgramText programText)
        : QObject(box), m_box(box), m_edit(edit), m_rule(std::move(rule)), m_programText(programText) {
        setObjectName(HolderName);
        box->installEventFilter(this);
        if (edit != box)
            edit->installEventFilter(this);
        QObject::connect(edit, &QLineEdit::textEdited, this, [this] { m_typed = true; });
        QObject::connect(edit, &QLineEdit::textChanged, this, [this] {
            // What the program writes is ruled at once; what the user types waits.
            if (m_running || m_edit->isModified())
                return;
            if (m_programText == ProgramText::Ruled)
                run();
            else
                m_typed = false;
        });
    }

    void replace(BoxRule rule, ProgramText programText) {
        m_rule = std::move(rule);
        m_programText = programText;
    }

    // The rule of what the user typed; a text the rule has seen is not ruled again.
    bool runTyped() { return !m_typed || run(); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::FocusOut || !m_typed)
            return false;
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason)
            return false;
        // The user leaves a box for another control of its window. The focus going nowhere
        // is the box or its window going away (a rule must not run in a window being
        // destroyed), and the focus passing between a combo box and its own line edit
        // leaves neither.
        QWidget* now = QApplication::focusWidget();
        if (!now || !m_box || now->window() != m_box->window() || now == m_box || m_box->isAncestorOf(now))
            return false;
        const bool byClick = why == Qt::MouseFocusReason && QGuiApplication::mouseButtons() != Qt::NoButton;
        if (!run() && byClick)
            new RefusedClick;
        return false;
    }

private:
    bool run() {
        if (m_running)
            return true;
        m_running = true;
        m_typed = false;
        // A refusal's message waits in a loop of its own, in which the window may go.
        const QPointer<RuleHolder> self(this);
        const bool ok = m_rule ? m_rule() : true;
        if (self)
            m_running = false;
        return ok;
    }

    QPointer<QWidget> m_box;
    QLineEdit* m_edit;
    BoxRule m_rule;
    ProgramText m_programText;
    bool m_typed = false;
    bool m_running = false;
};

RuleHolder* holderOf(QWidget* box) {
    if (!box)
        return nullptr;
    return dynamic_cast<RuleHolder*>(box->findChild<QObject*>(HolderName, Qt::FindDirectChildrenOnly));
}

void attach(QWidget* box, QLineEdit* edit, BoxRule rule, ProgramText programText) {
    if (RuleHolder* holder = holderOf(box))
        holder->replace(std::move(rule), programText);
    else
        new RuleHolder(box, edit, std::move(rule), programText);
}

} // namespace

void SetBoxRule(QLineEdit* box, BoxRule rule, ProgramText programText) {
    attach(box, box, std::move(rule), programText);
}

void SetBoxRule(QComboBox* box, BoxRule rule, ProgramText programText) {
    Q_ASSERT(box->lineEdit());
    attach(box, box->lineEdit(), std::move(rule), programText);
}

bool ApplyBoxRules(std::initializer_list<QWidget*> boxes) {
    for (QWidget* box : boxes)
        if (RuleHolder* holder = holderOf(box); holder && !holder->runTyped())
            return false;
    return true;
}

bool ApplyBoxRulesIn(QWidget* window) {
    if (!window)
        return true;
    for (QObject* child : window->findChildren<QObject*>(HolderName))
        if (auto* holder = dynamic_cast<RuleHolder*>(child); holder && !holder->runTyped())
            return false;
    return true;
}

BoxRule Quietly(std::function<void()> rule) {
    return [rule = std::move(rule)] {
        rule();
        return true;
    };
}

BoxRule RewriteRule(QLineEdit* box, std::function<QString(const QString&)> rewrite) {
    return [box, rewrite = std::move(rewrite)] {
        const QString ruled = rewrite(box->text());
        if (ruled != box->text())
            box->setText(ruled);
        return true;
    };
}

} // namespace qv
