#include "entries/gestionar_mov.h"
#include "entries/sustituir_mov.h"
#include "libro_prueba.h"

#include "core/globales.h"
#include "platform/sistema/directorios.h"
#include "platform/ui/pantalla.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {

using Dialogos::Respuesta;

const QString kCodigoGm = QStringLiteral("GM-1");

// A second taxpayer, kCodigoGm, whose entries the window works on; kCodigoMov's entries share
// its activity numbers and must never be touched.
class VentanaGestionarMov : public LibroPrueba {
protected:
    VentanaGestionarMov() {
        instalacion.contribuyente(kCodigoGm);
        DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Apellido1 = ?, Apellido2 = ?, Nombre = ? "
                                         "WHERE Codigo = ?"),
                          {QStringLiteral("Pérez"), QStringLiteral("Ruiz"), QStringLiteral("Luis"), kCodigoGm});
        RsContribuyentes.requery();
        directa = Fila("Actividades Directas", "Papelería");
        for (int i = 0; i < 4; ++i) // counters apart from the direct one's
            Fila("Modulos Empresariales", "relleno");
        modulo = Fila("Modulos Empresariales", "Bar");
        ventana.show();
        ventana.activateWindow();
    }

    qint64 Fila(const char* tabla, const char* descripcion) {
        DbDatos.execute(QStringLiteral("INSERT INTO [") + QString::fromLatin1(tabla) +
                            QStringLiteral("] (Codigo, Descripcion) VALUES (?, ?)"),
                        {kCodigoGm, QString::fromUtf8(descripcion)});
        return Valor(QStringLiteral("SELECT Max(Contador) FROM [") + QString::fromLatin1(tabla) + QStringLiteral("]"), {})
            .toLongLong();
    }
    void Apunte(const QString& codigo, const char* tipo, qint64 numero, int mes) {
        DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (Codigo, TipoActividad, NumeroActividad, TipoIG, "
                                       "Fecha, Concepto, ImporteFactura) VALUES (?, ?, ?, 'I', ?, 'Ventas', 1234.5)"),
                        {codigo, QString::fromLatin1(tipo), numero, QDate(2016, mes, 1)});
    }
    // "tipo numero" of each of the taxpayer's entries, sorted.
    QStringList Apuntes(const QString& codigo) {
        QStringList r;
        Recordset rs = DbDatos.openRecordset(QStringLiteral("SELECT TipoActividad, NumeroActividad FROM Movimientos "
                                                            "WHERE Codigo = ?"),
                                             {codigo}, TipoRecordset::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            r.append(rs.value(0).toString() + u' ' + QString::number(rs.value(1).toLongLong()));
        r.sort();
        return r;
    }
    QString Ap(const char* tipo, qint64 numero) { return QString::fromLatin1(tipo) + u' ' + QString::number(numero); }

    void Teclar(QWidget* w, int tecla) {
        QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    void Entrar(const QString& codigo) {
        ventana.Cmp(0)->setFocus();
        ventana.Cmp(0)->setText(codigo);
        Teclar(ventana.Cmp(0), Qt::Key_Return);
    }
    // The book: two entries of the direct activity, two of an activity that does not exist (999),
    // one of the business module whose counter no direct activity has. The other taxpayer holds
    // entries of the same numbers.
    void Libro() {
        Apunte(kCodigoGm, "D", directa, 1);
        Apunte(kCodigoGm, "D", directa, 2);
        Apunte(kCodigoGm, "D", 999, 3);
        Apunte(kCodigoGm, "D", 999, 4);
        Apunte(kCodigoGm, "E", modulo, 5);
        Apunte(kCodigoMov, "D", 999, 3);
        Apunte(kCodigoMov, "E", modulo, 3);
    }
    int FilaDeTipo(const char* tipo) {
        for (int r = 0; r < ventana.Dg()->rowCount(); ++r)
            if (ventana.Dg()->item(r, 1)->text() == QString::fromLatin1(tipo))
                return r;
        return -1;
    }
    QStringList Lista() {
        QStringList r;
        for (int i = 0; i < ventana.LsAct()->count(); ++i)
            r.append(ventana.LsAct()->item(i)->text());
        return r;
    }

    qint64 directa = 0;
    qint64 modulo = 0;
    GestionarMov ventana;
};

// A user's run: list, view the entries without activity, mark them all and delete them through
// the warning, move the module's entries to the direct activity.
TEST_F(VentanaGestionarMov, ListarEliminarYSustituir) {
    Libro();
    const QStringList otro = Apuntes(kCodigoMov);
    Entrar(QStringLiteral(" gm-1 "));
    EXPECT_EQ(ventana.Cmp(0)->text(), kCodigoGm);
    EXPECT_EQ(ventana.Cmp(1)->text(), QStringLiteral("Pérez Ruiz, Luis"));
    ASSERT_EQ(ventana.Dg()->rowCount(), 5);
    EXPECT_TRUE(ventana.Op(0)->isChecked());
    EXPECT_TRUE(ventana.CmOp(1)->isEnabled());
    EXPECT_EQ(ventana.Dg()->item(0, 3)->text(), QStringLiteral("01-01-2016"));
    EXPECT_EQ(ventana.Dg()->item(0, 6)->text(), QStringLiteral("1.234,50"));
    // The module's entry is looked up among the modules: it has an activity.
    QStringList lista = Lista();
    EXPECT_EQ(lista.size(), 3);
    EXPECT_TRUE(lista.contains(QString::number(directa) + QStringLiteral(" D\tPapelería")));
    EXPECT_TRUE(lista.contains(QStringLiteral("999 D\t*** Sin actividad")));
    EXPECT_TRUE(lista.contains(QString::number(modulo) + QStringLiteral(" E\tBar")));

    ventana.Op(1)->click();
    ASSERT_EQ(ventana.Dg()->rowCount(), 2);
    ventana.CmOp(3)->click();
    guion.responder(Respuesta::Si, QStringLiteral("¡¡¡  ATENCIÓN  !!!\n\nSe eliminarán todos los movimientos de este "
                                   "contribuyente.\n\n¿Desea continuar?"),
                    {.titulo = QStringLiteral("AVISO - Eliminar"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Defecto::Segundo +
                               Dialogos::Icono::Critico});
    ventana.CmOp(1)->click();
    ASSERT_FALSE(guion.mostrados().isEmpty());
    EXPECT_EQ(guion.mostrados().back().titulo, QStringLiteral("AVISO - Eliminar"));
    EXPECT_EQ(guion.mostrados().back().estilo,
              Dialogos::Botones::SiNo + Dialogos::Icono::Critico + Dialogos::Defecto::Segundo);
    // Only the rows shown go.
    EXPECT_EQ(Apuntes(kCodigoGm), (QStringList{Ap("D", directa), Ap("D", directa), Ap("E", modulo)}));
    EXPECT_EQ(ventana.Dg()->rowCount(), 3);
    EXPECT_TRUE(ventana.Op(0)->isChecked());

    const int fila = FilaDeTipo("E");
    ASSERT_GE(fila, 0);
    ventana.Dg()->setCurrentCell(fila, 0, QItemSelectionModel::NoUpdate);
    {
        AlAbrirseModal<SustituirMov> alAbrirse([&](SustituirMov& d) {
            EXPECT_EQ(d.Cmp(0)->text(), QString::number(modulo));
            EXPECT_EQ(d.Cmp(1)->text(), QStringLiteral("E"));
            d.Cmp(2)->setText(QString::number(directa));
            d.Cmp(3)->setText(QStringLiteral("d"));
            d.CmOp(1)->click();
        });
        ventana.CmOp(4)->click();
    }
    EXPECT_TRUE(guion.textos().contains(QStringLiteral("Los movimientos han sido sustituidos por los nuevos valores.")));
    EXPECT_EQ(Apuntes(kCodigoGm), (QStringList{Ap("D", directa), Ap("D", directa), Ap("D", directa)}));
    EXPECT_EQ(Apuntes(kCodigoMov), otro);
    EXPECT_EQ(Lista().size(), 1);

    // Every entry now has an activity.
    ventana.CmOp(2)->click();
    EXPECT_EQ(guion.textos().back(),
              QStringLiteral("Todos los movimientos de este contribuyente tienen una actividad asociada."));
    EXPECT_TRUE(ventana.Dg()->selectionModel()->selectedRows().isEmpty());
    EXPECT_TRUE(guion.agotado());
}

// Every way of saying no leaves the book as it was.
TEST_F(VentanaGestionarMov, CancelarNoCambiaNada) {
    struct Caso {
        const char* nombre;
        std::function<void()> accion;
    };
    const QList<Caso> casos = {
        {"sustituir y Salir",
         [this] {
             AlAbrirseModal<SustituirMov> a([](SustituirMov& d) {
                 d.Cmp(2)->setText(QStringLiteral("5"));
                 d.Cmp(3)->setText(QStringLiteral("D"));
                 d.CmOp(0)->click();
             });
             ventana.CmOp(4)->click();
         }},
        {"sustituir y Esc",
         [this] {
             AlAbrirseModal<SustituirMov> a([this](SustituirMov& d) {
                 d.Cmp(2)->setText(QStringLiteral("5"));
                 d.Cmp(3)->setText(QStringLiteral("D"));
                 Teclar(d.Cmp(3), Qt::Key_Escape);
             });
             ventana.CmOp(4)->click();
         }},
        {"eliminar el movimiento en curso, No",
         [this] {
             guion.responder(Respuesta::No, QStringLiteral("¿Eliminar el movimiento en curso?"));
             ventana.CmOp(1)->click();
         }},
        {"eliminar los marcados, No",
         [this] {
             ventana.CmOp(2)->click();
             guion.responder(Respuesta::No, QStringLiteral("¿Eliminar los movimientos seleccionados?"));
             ventana.CmOp(1)->click();
         }},
        {"eliminar todos, No",
         [this] {
             ventana.CmOp(3)->click();
             guion.responder(Respuesta::No, QStringLiteral("¡¡¡  ATENCIÓN  !!!\n\nSe eliminarán todos los movimientos de este "
                                   "contribuyente.\n\n¿Desea continuar?"),
                    {.titulo = QStringLiteral("AVISO - Eliminar"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Defecto::Segundo +
                               Dialogos::Icono::Critico});
             ventana.CmOp(1)->click();
         }},
    };
    Libro();
    const QStringList antes = Apuntes(kCodigoGm);
    for (const Caso& c : casos) {
        Entrar(kCodigoGm);
        ASSERT_EQ(ventana.Dg()->rowCount(), 5) << c.nombre;
        c.accion();
        EXPECT_EQ(Apuntes(kCodigoGm), antes) << c.nombre;
        EXPECT_EQ(ventana.Dg()->rowCount(), 5) << c.nombre;
        EXPECT_TRUE(guion.agotado()) << c.nombre;
        EXPECT_FALSE(guion.textos().join(u'\n').contains(QStringLiteral("sustituidos"))) << c.nombre;
    }
}

// With no mark, Eliminar deletes the current entry only.
TEST_F(VentanaGestionarMov, EliminarElMovimientoEnCurso) {
    Libro();
    Entrar(kCodigoGm);
    const int fila = FilaDeTipo("E");
    ventana.Dg()->setCurrentCell(fila, 0, QItemSelectionModel::NoUpdate);
    guion.responder(Respuesta::Si, QStringLiteral("¿Eliminar el movimiento en curso?"));
    ventana.CmOp(1)->click();
    QStringList quedan{Ap("D", 999), Ap("D", 999), Ap("D", directa), Ap("D", directa)};
    quedan.sort();
    EXPECT_EQ(Apuntes(kCodigoGm), quedan);
    EXPECT_EQ(ventana.Dg()->rowCount(), 4);
    EXPECT_TRUE(guion.agotado());
}

// What the code and the views answer when there is nothing to show.
TEST_F(VentanaGestionarMov, AvisosDelCodigoYDeLasVistas) {
    Apunte(kCodigoMov, "D", 999, 3); // someone else's entry without activity
    struct Caso {
        QString codigo;
        const char* aviso;
    };
    const QList<Caso> casos = {{QStringLiteral("  "), "Se ha de informar un código."},
                               {QStringLiteral("NOHAY"), "El contribuyente no existe."},
                               {kCodigoGm, "No existen movimientos de este contribuyente."}};
    for (const Caso& c : casos) {
        Entrar(c.codigo);
        EXPECT_EQ(guion.textos().value(guion.textos().size() - 1), QString::fromUtf8(c.aviso)) << c.aviso;
        EXPECT_FALSE(ventana.CmOp(1)->isEnabled()) << c.aviso;
        EXPECT_FALSE(ventana.CmOp(4)->isEnabled()) << c.aviso;
    }

    // All the entries have an activity: both the view and the marking say so.
    Apunte(kCodigoGm, "D", directa, 1);
    Apunte(kCodigoGm, "E", modulo, 2);
    Entrar(kCodigoGm);
    ASSERT_EQ(ventana.Dg()->rowCount(), 2);
    const QString todas = QStringLiteral("Todos los movimientos de este contribuyente tienen una actividad asociada.");
    ventana.Op(1)->click();
    EXPECT_EQ(guion.textos().back(), todas);
    ventana.CmOp(2)->click();
    EXPECT_EQ(guion.textos().back(), todas);
    EXPECT_EQ(guion.textos().count(todas), 2);

    // A refused code leaves nothing of the previous taxpayer to delete.
    Entrar(QStringLiteral("NOHAY"));
    EXPECT_EQ(ventana.Dg()->rowCount(), 0);
    EXPECT_FALSE(ventana.CmOp(1)->isEnabled());
    EXPECT_TRUE(ventana.Cmp(1)->text().isEmpty());
}

// Aceptar names the first empty field; with all four it hands back integers and upper-case types.
TEST_F(VentanaGestionarMov, SustituirMovExigeLosCuatroCampos) {
    struct Caso {
        std::array<const char*, 4> campos;
        const char* aviso; // nullptr: accepted
    };
    const Caso casos[] = {
        {{"", "", "", ""}, "Se ha de informar la Actividad actual."},
        {{"3", "d", " ", "e"}, "Se ha de informar la Actividad nueva."},
        {{"3", " ", "7", ""}, "Se ha de informar el Tipo actual."},
        {{"3", "d", "7", " "}, "Se ha de informar el Tipo nuevo."},
        {{" 3", "d", "07 ", "e"}, nullptr},
    };
    for (const Caso& c : casos) {
        SustituirMov d{QString(), QString()};
        for (int i = 0; i < 4; ++i)
            d.Cmp(i)->setText(QString::fromLatin1(c.campos[i]));
        const qsizetype antes = guion.textos().size();
        d.aceptar();
        if (c.aviso) {
            EXPECT_EQ(guion.textos().value(antes), QString::fromUtf8(c.aviso));
            EXPECT_FALSE(d.cambio().has_value());
        } else {
            EXPECT_EQ(guion.textos().size(), antes);
            ASSERT_TRUE(d.cambio().has_value());
            EXPECT_EQ(d.cambio()->numeroActual, 3);
            EXPECT_EQ(d.cambio()->tipoActual, QStringLiteral("D"));
            EXPECT_EQ(d.cambio()->numeroNuevo, 7);
            EXPECT_EQ(d.cambio()->tipoNuevo, QStringLiteral("E"));
        }
    }
}

// A new activity pasted with a letter in it is refused as its keys are: the box stays empty and
// nothing is substituted; a number pasted is taken.
TEST_F(VentanaGestionarMov, SustituirMovRehusaUnaActividadPegadaQueNoEsNumero) {
    SustituirMov d{QStringLiteral("3"), QStringLiteral("d")};
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.Cmp(3)->setText(QStringLiteral("e"));
    const auto pegar = [&](const char* texto) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(texto));
        d.Cmp(2)->setFocus();
        d.Cmp(2)->selectAll();
        QTest::keyClick(d.Cmp(2), Qt::Key_V, Qt::ControlModifier);
    };
    guion.responder(Respuesta::Aceptar, QStringLiteral("No se puede pegar \"7b\": no es un número."),
                    {.titulo = QStringLiteral("Información")});
    pegar("7b");
    EXPECT_EQ(d.Cmp(2)->text(), QString());
    guion.responder(Respuesta::Aceptar, QStringLiteral("Se ha de informar la Actividad nueva."),
                    {.titulo = QStringLiteral("Información")});
    d.aceptar();
    EXPECT_FALSE(d.cambio().has_value());
    pegar("12");
    d.aceptar();
    ASSERT_TRUE(d.cambio().has_value());
    EXPECT_EQ(d.cambio()->numeroNuevo, 12);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// The substitution's fields are filled with Tab as with Enter, from the activity numbers too,
// and Shift+Tab goes back: nothing typed is lost and no key is swallowed.
TEST_F(VentanaGestionarMov, SustituirMovPasaConTab) {
    SustituirMov d{QString(), QString()};
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.Cmp(0)->setFocus();
    const char* tecleados[] = {"3", "d", "7", "e"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(QApplication::focusWidget(), d.Cmp(i));
        QTest::keyClicks(d.Cmp(i), QString::fromLatin1(tecleados[i]));
        if (i < 3) QTest::keyClick(d.Cmp(i), Qt::Key_Tab);
    }
    for (int i = 3; i > 0; --i) {
        SCOPED_TRACE(i);
        QTest::keyClick(d.Cmp(i), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), d.Cmp(i - 1));
    }
    EXPECT_EQ((QStringList{d.Cmp(0)->text(), d.Cmp(1)->text(), d.Cmp(2)->text(), d.Cmp(3)->text()}),
              (QStringList{QStringLiteral("3"), QStringLiteral("D"), QStringLiteral("7"), QStringLiteral("E")}));
}

// Both windows open in the middle of a screen tall enough; F1 on a field of the substitution
// opens the help.
TEST_F(VentanaGestionarMov, CentradasYConAyuda) {
    Libro();
    Pantalla::Fijar(QSize(15000, 12000));
    GestionarMov otra;
    otra.show();
    EXPECT_NEAR(otra.frameGeometry().center().x(), 500, 1);
    EXPECT_NEAR(otra.frameGeometry().center().y(), 400, 1);
    otra.Cmp(0)->setFocus();
    otra.Cmp(0)->setText(kCodigoGm);
    Teclar(otra.Cmp(0), Qt::Key_Return);
    ASSERT_EQ(otra.Dg()->rowCount(), 5);

    // Without the help document the user is told so: nothing is started.
    QFile::remove(Directorios::BuscarSinMayusculas(CarpetaAnyo(), IdAplicacion + QStringLiteral(".htm")));
    guion.responder(Respuesta::Aceptar,
                    QStringLiteral("No se ha encontrado el fichero de ayudas:\n\n") + CarpetaAnyo() +
                        IdAplicacion + QStringLiteral(".htm"),
                    {.titulo = QStringLiteral("Información")});
    QPoint centro;
    {
        AlAbrirseModal<SustituirMov> alAbrirse([&](SustituirMov& d) {
            centro = d.frameGeometry().center();
            Teclar(d.Cmp(2), Qt::Key_F1);
            d.CmOp(0)->click();
        });
        otra.CmOp(4)->click();
    }
    Pantalla::Fijar(QSize());
    EXPECT_NEAR(centro.x(), 500, 1);
    EXPECT_NEAR(centro.y(), 400, 1);
    EXPECT_TRUE(guion.agotado());
}

// The activity tables stay open while the window is and close with it; when one cannot be
// opened the window says where and closes at once.
TEST_F(VentanaGestionarMov, SinTablaDeActividadesSeCierra) {
    Libro();
    Entrar(kCodigoGm);
    // An activity renamed while the window is open shows with its new name.
    DbDatos.execute(QStringLiteral("UPDATE [Actividades Directas] SET Descripcion = 'Imprenta' WHERE Contador = ?"),
                    {directa});
    Entrar(kCodigoGm);
    EXPECT_TRUE(Lista().contains(QString::number(directa) + QStringLiteral(" D\tImprenta")));
    ventana.reject();
    // Closed: nothing holds the table any more.
    DbDatos.execute(QStringLiteral("DROP TABLE [Modulos Empresariales]"));

    GestionarMov otra;
    otra.show();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(otra.isVisible());
    ASSERT_EQ(informador.llamadas.size(), 1);
    EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("Form_Activate()"));
    EXPECT_EQ(informador.llamadas[0].contexto, QStringLiteral("Modulos Empresariales"));
}

} // namespace

// After "Sustituir" the grid shows what is stored. In the view of entries without activity,
// moving the last such group leaves it empty with nothing to mark, delete or move: a second
// "Sustituir" and "Seleccionar todos" + "Eliminar" touch no entry of the activity they went to.
// A row that another copy moved meanwhile is reported as nothing moved.
TEST_F(VentanaGestionarMov, TrasSustituirLaRejillaMuestraLoGuardado) {
    Libro();
    const QStringList otro = Apuntes(kCodigoMov);
    const Dialogos::CajaEsperada informacion{.titulo = QStringLiteral("Información"),
                                             .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion};
    const QString todasConActividad =
        QStringLiteral("Todos los movimientos de este contribuyente tienen una actividad asociada.");
    Entrar(kCodigoGm);
    ventana.Op(1)->click();
    ASSERT_EQ(ventana.Dg()->rowCount(), 2);
    guion.responder(Respuesta::Aceptar,
                    QStringLiteral("Los movimientos han sido sustituidos por los nuevos valores."), informacion);
    guion.responder(Respuesta::Aceptar, todasConActividad, informacion);
    {
        AlAbrirseModal<SustituirMov> alAbrirse([&](SustituirMov& d) {
            EXPECT_EQ(d.Cmp(0)->text(), QStringLiteral("999"));
            d.Cmp(2)->setText(QString::number(directa));
            d.Cmp(3)->setText(QStringLiteral("D"));
            d.CmOp(1)->click();
        });
        ventana.CmOp(4)->click();
    }
    const QStringList movidos{Ap("D", directa), Ap("D", directa), Ap("D", directa), Ap("D", directa),
                              Ap("E", modulo)};
    EXPECT_EQ(Apuntes(kCodigoGm), movidos);
    EXPECT_EQ(ventana.Dg()->rowCount(), 0);
    EXPECT_EQ(Lista(), QStringList());
    for (const int boton : {1, 3, 4}) {
        SCOPED_TRACE(boton);
        EXPECT_FALSE(ventana.CmOp(boton)->isEnabled());
    }
    guion.responder(Respuesta::Aceptar, todasConActividad, informacion);
    ventana.CmOp(2)->click();
    ventana.CmOp(4)->click();
    ventana.CmOp(3)->click();
    ventana.CmOp(1)->click();
    EXPECT_EQ(Apuntes(kCodigoGm), movidos);
    EXPECT_EQ(Apuntes(kCodigoMov), otro);

    // All entries again; the module's row is moved by another copy before this one moves it.
    ventana.Op(0)->click();
    const int fila = FilaDeTipo("E");
    ASSERT_GE(fila, 0);
    ventana.Dg()->setCurrentCell(fila, 0, QItemSelectionModel::NoUpdate);
    DbDatos.execute(QStringLiteral("UPDATE Movimientos SET TipoActividad = 'D', NumeroActividad = ? "
                                   "WHERE Codigo = ? AND TipoActividad = 'E'"),
                    {directa, kCodigoGm});
    guion.responder(Respuesta::Aceptar,
                    QStringLiteral("No existen movimientos con la actividad y el tipo actuales."), informacion);
    {
        AlAbrirseModal<SustituirMov> alAbrirse([&](SustituirMov& d) {
            d.Cmp(2)->setText(QStringLiteral("999"));
            d.Cmp(3)->setText(QStringLiteral("D"));
            d.CmOp(1)->click();
        });
        ventana.CmOp(4)->click();
    }
    EXPECT_EQ(Apuntes(kCodigoGm), QStringList(5, Ap("D", directa)));
    EXPECT_EQ(ventana.Dg()->rowCount(), 5);
    EXPECT_TRUE(guion.agotado()) << guion.desajustes().join(u'\n').toStdString();
    EXPECT_TRUE(guion.sinGuion().isEmpty());
}
