/*
 * Fixture for the generator window tests, built on LibroPrueba. It stores the taxpayer's code as
 * the last one used and inserts its Conceptos row. Abrir shows a window and waits until it is
 * active. HastaActividad confirms the code and picks the activity through the modal grid, and must
 * run before any generation field is touched. Columna and Guardados read back the proposal grid
 * and the stored entries. The keyboard helpers send keys to whichever widget has the focus, which
 * is why Abrir waits for activation first.
 */
#pragma once

// What the tests of the entry generator windows share: a taxpayer with its concepts and an
// activity, each window opened and led to its activity, the grid and the entries stored read back.

#include "entries/generador_ventana.h"
#include "libro_prueba.h"

#include "core/contribuyente_actual.h"
#include "entries/libro_movimientos.h"
#include "maintenance/brw_mnt.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <memory>

// The last code used is the taxpayer's; income concept 1 "Ventas", expense concept 3
// "Suministros".
class VentanasGenerador : public LibroPrueba {
protected:
    VentanasGenerador() {
        // With the code stored as the last one used, each window opens with it filled in and
        // focused, as HastaActividad checks.
        instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kCodigoMov);
        DbDatos.execute(QStringLiteral("INSERT INTO Conceptos (Codigo, DescripcionIngreso1, IvaIngreso1, "
                                       "RentaIngreso1, [347Ingreso1], DescripcionGasto3, IvaGasto3, "
                                       "RentaGasto3, [347Gasto3]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {kCodigoMov, QStringLiteral("Ventas"), QStringLiteral("Sí"), QStringLiteral("Sí"),
                         QStringLiteral("No"), QStringLiteral("Suministros"), QStringLiteral("No"),
                         QStringLiteral("Sí"), QStringLiteral("Sí")});
    }

    template <class V>
    std::unique_ptr<V> Abrir() {
        auto v = std::make_unique<V>();
        v->show();
        v->activateWindow();
        // Waiting for activation matters: Intro and Escribir send keys to the focused widget,
        // which is not set until the window is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(v.get()));
        return v;
    }
    static void Intro() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    // Selecting everything first makes the typed text replace the box's contents. Enter then
    // confirms it.
    static void Escribir(QLineEdit* campo, const QString& texto) {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        Intro();
    }

    // Enter on the last code, then the activity chosen in its grid.
    void HastaActividad(VentanaGenerador& v) {
        // The code box must hold the focus when the window opens, or the Enter below would go
        // elsewhere.
        ASSERT_EQ(QApplication::focusWidget(), v.Cmp(0));
        EXPECT_EQ(v.Cmp(0)->text(), kCodigoMov);
        // "G&rabar" starts off, before anything is generated.
        EXPECT_FALSE(v.CmOp(1)->isEnabled());
        Intro();
        EXPECT_EQ(v.Cmp(1)->text(), QStringLiteral("García López, Ana"));
        ASSERT_EQ(QApplication::focusWidget(), v.Cmp(2));
        {
            // The handler runs when the activity grid opens as a modal on the next Enter. Enter in
            // the grid takes its current row. The scope ends the watch before the checks that
            // follow.
            AlAbrirseModal<BrwMnt> grid([](BrwMnt& b) {
                EXPECT_EQ(b.windowTitle(), QStringLiteral("Búsqueda de Actividades"));
                QTest::keyClick(b.DbGrid(), Qt::Key_Return);
            });
            Intro();
        }
        // The window regains activation only after the modal grid closes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return v.isActiveWindow(); }));
        EXPECT_EQ(v.Cmp(3)->text(), QStringLiteral("Librería"));
        EXPECT_EQ(v.Cmp(15)->text(), QStringLiteral("General"));
    }

    // An empty cell gives an empty string, so the list is always as long as the row count.
    static QStringList Columna(const QTableWidget* t, int c) {
        QStringList r;
        for (int f = 0; f < t->rowCount(); ++f)
            r.append(t->item(f, c) ? t->item(f, c)->text() : QString());
        return r;
    }
    // Counters are collected first, ordered by date then counter, and each entry is then read
    // whole with LeerMovimiento.
    QList<QVariantMap> Guardados() {
        QList<QVariantMap> r;
        QList<qint64> contadores;
        DbDatos.recorrerFilas(QStringLiteral("SELECT Contador FROM Movimientos WHERE Codigo = ? "
                                             "ORDER BY Fecha, Contador"),
                              {kCodigoMov}, [&](const QVector<QVariant>& f) {
                                  contadores.append(f[0].toLongLong());
                                  return true;
                              });
        for (qint64 c : contadores)
            r.append(*LeerMovimiento(DbDatos, kCodigoMov, c));
        return r;
    }
};

