#pragma once

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

// The ways a value comes into a box, as the tables of the field layer try them.
enum class Via { Tecleado, Pegado, Cortado, Soltado, Deshecho };

inline const char* Nombre(Via v) {
    switch (v) {
    case Via::Tecleado: return "tecleado";
    case Via::Pegado: return "pegado";
    case Via::Cortado: return "cortado";
    case Via::Soltado: return "soltado";
    case Via::Deshecho: return "deshecho";
    }
    return "";
}

// Ctrl+V of a text over the whole box.
inline void PegarEnCampo(QLineEdit* campo, const QString& texto) {
    QGuiApplication::clipboard()->setText(texto);
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
}

// A text dragged from another program: it enters the box, then is let go over its end.
inline void SoltarEnCampo(QLineEdit* campo, const QString& texto) {
    QMimeData datos;
    datos.setText(texto);
    const QPoint punto(campo->width() - 2, campo->height() / 2);
    QDragEnterEvent entra(punto, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(campo, &entra);
    QDropEvent soltado(punto, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(campo, &soltado);
}

// Puts valor into a box that shows antes, by one way. Typed: the keys of valor over the selected
// antes. Pasted and dropped: valor over antes (a drop lands at the end of the text). Cut: the
// last characters of antes, valor being them. Undo: valor pasted, antes pasted over it, then
// Ctrl+Z.
inline void EntrarPorVia(QLineEdit* campo, Via via, const QString& antes, const QString& valor) {
    switch (via) {
    case Via::Tecleado:
        campo->selectAll();
        QTest::keyClicks(campo, valor);
        break;
    case Via::Pegado:
        PegarEnCampo(campo, valor);
        break;
    case Via::Cortado:
        campo->setSelection(int(antes.size() - valor.size()), int(valor.size()));
        QTest::keyClick(campo, Qt::Key_X, Qt::ControlModifier);
        break;
    case Via::Soltado:
        SoltarEnCampo(campo, valor);
        break;
    case Via::Deshecho:
        campo->clear();
        PegarEnCampo(campo, valor);
        PegarEnCampo(campo, antes);
        QTest::keyClick(campo, Qt::Key_Z, Qt::ControlModifier);
        break;
    }
}
