#pragma once

#include "apoyo/apoyo.h"
#include "core/instalacion_prueba.h"
#include "maintenance/tipo_muni.h"
#include "taxpayers/entrada_datos.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

// The data of a new taxpayer typed into its window: the NIF 12345678 with its letter added by
// Enter, "Garcia", "Ana", the street "Mayor", the tax office 15001, and A Coruña chosen from the
// municipality list with Ctrl+L.
inline void TeclearDatosContribuyente(EntradaDatos& v) {
    Teclear(v.Cmp(19), QStringLiteral("12345678"));
    QTest::keyClick(v.Cmp(19), Qt::Key_Return);
    Teclear(v.Cmp(1), QStringLiteral("Garcia"));
    Teclear(v.Cmp(3), QStringLiteral("Ana"));
    Teclear(v.Cmp(7), QStringLiteral("Mayor"));
    Teclear(v.Cmp(16), QStringLiteral("15001"));
    v.Cmp(13)->setFocus();
    v.Cmp(13)->setText(QStringLiteral("coruña, a"));
    AlAbrirse<TipoMUNI> lista([](TipoMUNI& l) {
        QTest::keyClick(l.Cmp(), Qt::Key_Return);
        QTest::keyClick(l.List1(), Qt::Key_Return);
    });
    QTest::keyClick(v.Cmp(13), Qt::Key_L, Qt::ControlModifier);
}
