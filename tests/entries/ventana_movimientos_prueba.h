#pragma once

// The entry window driven from the keyboard: opened on the taxpayer of the tests, taken to a
// new entry of its activity, entries typed and their stored columns read back.

#include "entries/libro_movimientos.h"
#include "entries/detalles_340.h"
#include "entries/movimientos.h"
#include "libro_prueba.h"
#include "taxpayers/datos_contribuyente.h"

#include "core/globales.h"
#include "core/otra_copia.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/ventana_registro.h"
#include "platform/db/errores_jet.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>

// The scripted answers, each message box being also a window that takes the focus. As on a
// desktop, the box still holds the focus when the answer comes back; it goes just after, and only
// then is the window under it active again, with the focus where the window left it.
class GuionConCaja : public Dialogos::Guion {
public:
    Dialogos::Respuesta mensaje(const QString& texto, int estilo, const QString& titulo) override {
        const QPointer<QWidget> debajo = QApplication::activeWindow();
        auto* caja = new QDialog;
        auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), caja);
        caja->show();
        caja->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(caja));
        aceptar->setFocus();
        const Dialogos::Respuesta respuesta = Guion::mensaje(texto, estilo, titulo);
        QTimer::singleShot(0, caja, [caja, debajo] {
            caja->hide();
            caja->deleteLater();
            if (debajo)
                debajo->activateWindow();
        });
        return respuesta;
    }
};

class VentanaMovimientos : public LibroPrueba {
protected:
    VentanaMovimientos() { instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kCodigoMov); }
    ~VentanaMovimientos() override {
        // No list the window asks for is missing.
        EXPECT_FALSE(guion.textos().join(u'\n').contains(QStringLiteral("no encontrada")));
    }

    std::unique_ptr<Movimientos> Abrir() {
        auto v = std::make_unique<Movimientos>();
        v->show();
        v->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(v.get()));
        return v;
    }

    // A key to the widget that has the focus.
    static void Tecla(int tecla, Qt::KeyboardModifiers estado = {}) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco);
        QTest::keyClick(foco, Qt::Key(tecla), estado);
    }
    static void Intro(int veces = 1) {
        for (int i = 0; i < veces; ++i)
            Tecla(Qt::Key_Return);
    }
    static int CampoConFoco(const Movimientos& v) { return ::CampoConFoco(v, kCamposMov - 1); }

    // The window on an entry stored beforehand: opened on a new entry, F5 takes the last one.
    std::unique_ptr<Movimientos> AbrirEnUnaGuardada(qint64& contador) {
        ConConcepto();
        contador = GrabarMovimiento(DbDatos, Entrada(), actividad, std::nullopt, Datos340()).contador;
        auto v = Abrir();
        HastaNuevaEntrada(*v);
        Tecla(Qt::Key_F5);
        return v;
    }

    // From the code to a new entry of the activity: Enter on the code, the activity chosen in
    // its grid with Enter, Enter on the empty day.
    void HastaNuevaEntrada(Movimientos& v) {
        ASSERT_EQ(CampoConFoco(v), 0);
        EXPECT_EQ(v.Cmp(0)->text(), kCodigoMov);
        Intro();
        EXPECT_EQ(v.Cmp(1)->text(), QStringLiteral("García López, Ana"));
        ASSERT_EQ(CampoConFoco(v), 2);
        EXPECT_EQ(v.Cmp(2)->text(), QStringLiteral("Directa"));
        {
            AlAbrirseModal<BrwMnt> grid([](BrwMnt& b) {
                EXPECT_EQ(b.windowTitle(), QStringLiteral("Búsqueda de Actividades"));
                QTest::keyClick(b.DbGrid(), Qt::Key_Return);
            });
            Intro();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return v.isActiveWindow(); }));
        EXPECT_EQ(v.Cmp(52)->text(), QStringLiteral("Librería"));
        ASSERT_EQ(CampoConFoco(v), 3);
        Intro();
        ASSERT_EQ(CampoConFoco(v), 4);
        EXPECT_EQ(v.Cmp(4)->text(), QStringLiteral("Ingreso"));
        EXPECT_EQ(v.Cmp(5)->text(), QStringLiteral("General"));
        EXPECT_EQ(v.Cmp(28)->text(), QStringLiteral("21,00"));
        EXPECT_EQ(v.Cmp(22)->text(), QStringLiteral("Resto Movimientos"));
    }

    // Types an income entry from field 4 with the keyboard: the day, concept 1, no NIF, the
    // total; ends on the total's next field.
    void TeclearEntrada(Movimientos& v, const QString& dia, const QString& total,
                        const QString& factura = QString()) {
        ASSERT_EQ(CampoConFoco(v), 4);
        Intro(2);
        ASSERT_EQ(CampoConFoco(v), 6);
        EscribirEnFoco(dia);
        ASSERT_EQ(CampoConFoco(v), 7);
        EscribirEnFoco(QStringLiteral("1"));
        ASSERT_EQ(CampoConFoco(v), 8);
        Intro();
        ASSERT_EQ(CampoConFoco(v), 9);
        EscribirEnFoco(QString()); // no NIF: straight to the total
        ASSERT_EQ(CampoConFoco(v), 20);
        EscribirEnFoco(total);
        if (!factura.isEmpty()) {
            v.Cmp(25)->setFocus();
            EscribirEnFoco(factura);
        }
    }

    QVariant Columna(qint64 contador, const char* columna) {
        return LeerMovimiento(DbDatos, kCodigoMov, contador)->value(QString::fromLatin1(columna));
    }
    QList<qint64> Contadores() {
        QList<qint64> r;
        DbDatos.recorrerFilas(QStringLiteral("SELECT Contador FROM Movimientos WHERE Codigo = ? "
                                             "ORDER BY Contador"),
                              {kCodigoMov}, [&](const QVector<QVariant>& f) {
                                  r.append(f[0].toLongLong());
                                  return true;
                              });
        return r;
    }
    void ConConcepto() {
        DbDatos.execute(QStringLiteral("INSERT INTO Conceptos (Codigo, DescripcionIngreso1, "
                                       "IvaIngreso1, RentaIngreso1, [347Ingreso1]) VALUES (?, ?, ?, ?, ?)"),
                        {kCodigoMov, QStringLiteral("Ventas"), QStringLiteral("Sí"),
                         QStringLiteral("Sí"), QStringLiteral("No")});
    }
};
