#pragma once

// The ways a text comes into a box other than its keys, as a user takes them: Ctrl+V,
// Shift+Insert, the context menu's paste, a drop from another program, a cut and undo.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

enum class Via { Tecleado, Pegado, Insertado, Menu, Cortado, Soltado, Deshecho };

inline const char* NombreVia(Via v) {
    switch (v) {
    case Via::Tecleado: return "tecleado";
    case Via::Pegado: return "pegado";
    case Via::Insertado: return "Mayús+Insert";
    case Via::Menu: return "menú pegar";
    case Via::Cortado: return "cortado";
    case Via::Soltado: return "soltado";
    case Via::Deshecho: return "deshecho";
    }
    return "";
}

// The clipboard's text over the box's whole text.
inline void PegarCon(QLineEdit* campo, const QString& texto, Via via = Via::Pegado) {
    QGuiApplication::clipboard()->setText(texto);
    campo->selectAll();
    if (via == Via::Insertado) {
        QTest::keyClick(campo, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (via == Via::Menu) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5),
                               campo->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(campo, &menu);
        auto* emergente = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!emergente)
            return;
        for (QAction* a : emergente->actions())
            if (a->objectName() == u"edit-paste")
                a->trigger();
        emergente->close();
    } else {
        QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
    }
}

// A text dragged from another program: it enters the box, then is let go over its end.
inline void SoltarEn(QLineEdit* campo, const QString& texto) {
    QMimeData datos;
    datos.setText(texto);
    const QPoint punto(campo->width() - 2, campo->height() / 2);
    QDragEnterEvent entra(punto, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(campo, &entra);
    QDropEvent soltado(punto, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(campo, &soltado);
}

// Puts valor into a box that shows antes, by one way in. Typed: its keys over the selected
// text. Pasted and dropped: over antes (a drop lands at the end of the text). Cut: the last
// characters of antes, valor being them. Undo: valor pasted, antes pasted over it, then Ctrl+Z.
inline void Entrar(QLineEdit* campo, Via via, const QString& antes, const QString& valor) {
    campo->setFocus();
    campo->setText(antes);
    switch (via) {
    case Via::Tecleado:
        campo->selectAll();
        QTest::keyClicks(campo, valor);
        break;
    case Via::Pegado:
    case Via::Insertado:
    case Via::Menu:
        PegarCon(campo, valor, via);
        break;
    case Via::Cortado:
        campo->setSelection(int(antes.size() - valor.size()), int(valor.size()));
        QTest::keyClick(campo, Qt::Key_X, Qt::ControlModifier);
        break;
    case Via::Soltado:
        SoltarEn(campo, valor);
        break;
    case Via::Deshecho:
        campo->clear();
        PegarCon(campo, valor);
        PegarCon(campo, antes);
        QTest::keyClick(campo, Qt::Key_Z, Qt::ControlModifier);
        break;
    }
}
