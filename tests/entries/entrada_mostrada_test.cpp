#include "ventana_movimientos_prueba.h"

#include <QScopeGuard>

namespace {

using Dialogos::Respuesta;

const Dialogos::CajaEsperada kSiNoCancelar{
    .estilo = Dialogos::Botones::SiNoCancelar + Dialogos::Icono::Pregunta};

// The model-340 details of the stored counterpart entry, and those typed for a new entry.
Datos340 DetallesGuardados() {
    Datos340 d;
    d.NifRepresentante = QStringLiteral("B12345674");
    d.ClaveNif = QStringLiteral("2");
    d.NifPais = QStringLiteral("FR12345678901");
    d.BaseACoste = *Importe::desdeTexto(QStringLiteral("50"));
    d.IdFacturaRectificativa = QStringLiteral("R-1");
    d.ProrrataAnual = *Importe::desdeTexto(QStringLiteral("80"));
    d.RegulaAnualCuota = *Importe::desdeTexto(QStringLiteral("3"));
    d.RegulaDedEfectuada = *Importe::desdeTexto(QStringLiteral("4"));
    d.FechaUtilizacion = QDate(2016, 1, 20);
    d.IdentificacionBien = QStringLiteral("Furgoneta");
    d.TipoOperacion = QStringLiteral("B");
    d.ClaveDeclarado = QStringLiteral("R");
    d.PlazoOperacion = 30;
    d.DescripcionBien = QStringLiteral("Furgoneta de reparto");
    d.DomicilioOperador = QStringLiteral("Rue de Paris 1");
    d.CodigoPostalOperador = QStringLiteral("75001");
    d.PoblacionOperador = QStringLiteral("París");
    d.Documentacion = QStringLiteral("Contrato");
    return d;
}

class EntradaMostrada : public VentanaMovimientos {
protected:
    EntradaMostrada() { ConConcepto(); }

    // Two stored entries of the activity: a, on 15 January, the counterpart of an intra-community
    // acquisition with model-340 details; b, on 15 March, a plain one.
    void Libro() {
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ?"), {kCodigoMov});
        CamposMov c = Entrada();
        c[6] = c[23] = QStringLiteral("15/01");
        a = GrabarMovimiento(DbDatos, c, actividad, std::nullopt, DetallesGuardados()).contador;
        // A cash-criterion entry, collected in another quarter.
        DbDatos.execute(QStringLiteral("UPDATE Movimientos SET ClaseMov = 'B', NumAdqIntracomunitaria = 777, "
                                       "ClaveCriterioCaja = 'Z', FechaCobroCriterioCaja = '2016-04-20' "
                                       "WHERE Contador = ?"),
                        {a});
        b = GrabarMovimiento(DbDatos, Entrada(), actividad, std::nullopt, Datos340()).contador;
    }

    // A stored row whole, its counter left out, each value as text.
    QString FilaEntera(qint64 contador) {
        const std::optional<QVariantMap> fila = LeerMovimiento(DbDatos, kCodigoMov, contador);
        if (!fila)
            return QStringLiteral("(no existe)");
        QStringList celdas;
        for (auto it = fila->cbegin(); it != fila->cend(); ++it) {
            if (it.key() == u"Contador")
                continue;
            const QVariant& v = it.value();
            celdas << it.key() + u'=' +
                          (v.metaType() == QMetaType::fromType<Importe>() ? v.value<Importe>().texto()
                                                                           : v.toString());
        }
        return celdas.join(u'|');
    }

    // The model-340 details typed through "Modelo   &340" and accepted.
    void Teclear340(Movimientos& v) {
        AlAbrirseModal<MovimientosMod340> detalles([](MovimientosMod340& d) {
            d.Cmp(0)->setText(QStringLiteral("B87654321"));
            d.Cmp(4)->setText(QStringLiteral("F-9"));
            d.Cmp(8)->setText(QStringLiteral("10-02-2016"));
            d.Cmp(9)->setText(QStringLiteral("Torno"));
            d.Cmp(13)->setText(QStringLiteral("Torno de control numérico"));
            EXPECT_TRUE(d.aceptar());
        });
        v.Cm340()->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return v.isActiveWindow(); }));
    }

    // An entry typed from the side field: the day, concept 1, no NIF, the total.
    void TeclearX(Movimientos& v, const char* dia, const char* total) {
        TeclearEntrada(v, QString::fromLatin1(dia), QString::fromLatin1(total));
    }

    // The next entry, typed as a user types it with its concept picked from the list: the day,
    // Ctrl+L on the concept and Enter on its first item, Enter on the text, no NIF, the total;
    // saved with Ctrl+G.
    void TeclearSiguiente(Movimientos& v) {
        ASSERT_EQ(CampoConFoco(v), 4);
        Intro(2);
        ASSERT_EQ(CampoConFoco(v), 6);
        EscribirEnFoco(QStringLiteral("2002"));
        ASSERT_EQ(CampoConFoco(v), 7);
        Tecla(Qt::Key_L, Qt::ControlModifier);
        ASSERT_EQ(QApplication::focusWidget(), v.List1());
        Intro();
        ASSERT_EQ(CampoConFoco(v), 8);
        EXPECT_EQ(v.Cmp(8)->text(), QStringLiteral("Ventas"));
        Intro();
        ASSERT_EQ(CampoConFoco(v), 9);
        EscribirEnFoco(QString());
        ASSERT_EQ(CampoConFoco(v), 20);
        EscribirEnFoco(QStringLiteral("363"));
        Tecla(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(CampoConFoco(v), 4);
    }

    void Grabar() { Tecla(Qt::Key_G, Qt::ControlModifier); }
    // A move answered No to saving the entry typed.
    void MoverSinGrabar(int tecla, Qt::KeyboardModifiers estado = {}) {
        guion.responder(Respuesta::No, QStringLiteral("¿ Grabar antes de cambiar de Movimiento ?"),
                        {.titulo = QStringLiteral("Buscar"), .estilo = kSiNoCancelar.estilo});
        Tecla(tecla, estado);
    }

    qint64 a = 0;
    qint64 b = 0;
};

// What the window keeps for the entry it shows (its model-340 details, the acquisition a
// counterpart belongs to, the amounts it computes from) goes with that entry only. Each row
// shows an entry with such data (one typed with its 340 details, or the stored counterpart a
// with its own), takes a route to another or a new entry, and the next entry is typed with its
// concept picked from the list and saved. Its whole stored row is the one the same typing
// stores where nothing came before; a and b, where still there, are as stored, and an entry
// stored on the way keeps its own details.
TEST_F(EntradaMostrada, CadaCaminoEmpiezaLaEntradaSiguienteDeCero) {
    Movimientos::AbrirListados() = [](Movimientos&) {};
    const auto restaurar = qScopeGuard([] { Movimientos::AbrirListados() = nullptr; });
    using Ventana = std::unique_ptr<Movimientos>;
    struct Ruta {
        const char* nombre;
        // Side data: the stored counterpart a shown with F5; otherwise an entry typed with
        // that day and total and its 340 details.
        bool enA;
        const char* dia;
        const char* total;
        std::function<void(Ventana&)> camino;
        // The next entry is Repeat (Ctrl+R) of one saved beforehand, its day and total typed.
        bool repetir = false;
    };
    const auto eliminar = [this] {
        guion.responder(Respuesta::Si, QStringLiteral("¿Eliminar el Movimiento?"),
                          {.titulo = QStringLiteral("Eliminar"),
                           .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
        Tecla(Qt::Key_E, Qt::ControlModifier);
    };
    const Ruta rutas[] = {
        {"Ctrl+G", false, "0502", "242", [this](Ventana&) { Grabar(); }},
        {"No al duplicado", false, "1501", "121",
         [this](Ventana&) {
             guion.responder(Respuesta::No,
                               QStringLiteral("Ya existe un movimiento con la misma fecha e importe\n\n"
                                              "¿Desea grabar el movimiento?"),
                               {.titulo = QStringLiteral("Información"),
                                .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
             Grabar();
         }},
        {"Ctrl+E en una entrada nueva", false, "0502", "242",
         [&, this](Ventana&) { eliminar(); }},
        {"Ctrl+F y Ctrl+G", false, "0502", "242",
         [this](Ventana&) {
             Tecla(Qt::Key_F, Qt::ControlModifier);
             Grabar();
         }},
        {"F5 y Ctrl+R", true, nullptr, nullptr, [](Ventana&) {}, true},
        {"F5 y Ctrl+G", true, nullptr, nullptr, [this](Ventana&) { Grabar(); }},
        {"F5 y Ctrl+E", true, nullptr, nullptr,
         [&, this](Ventana&) {
             eliminar();
             Grabar();
         }},
        {"F5 con No", false, "0502", "242",
         [this](Ventana&) {
             MoverSinGrabar(Qt::Key_F5);
             Grabar();
         }},
        {"F6 con No", false, "0502", "242",
         [this](Ventana&) {
             MoverSinGrabar(Qt::Key_F6);
             Grabar();
         }},
        {"F7 con No", false, "0502", "242",
         [this](Ventana&) {
             MoverSinGrabar(Qt::Key_F7);
             Grabar();
         }},
        {"F8 con No", false, "0502", "242",
         [this](Ventana&) {
             MoverSinGrabar(Qt::Key_F8);
             Grabar();
         }},
        {"Ctrl+B con No", false, "0502", "242",
         [this](Ventana& v) {
             {
                 AlAbrirseModal<BrwMnt> rejilla(
                     [](BrwMnt& brw) { QTest::keyClick(brw.DbGrid(), Qt::Key_Return); });
                 MoverSinGrabar(Qt::Key_B, Qt::ControlModifier);
             }
             ASSERT_TRUE(QTest::qWaitFor([&] { return v->isActiveWindow() && QApplication::focusWidget(); }));
             EXPECT_EQ(v->contadorActual(), b);
             Grabar();
         }},
        {"Ctrl+N con No", false, "0502", "242",
         [this](Ventana& v) {
             guion.responder(Respuesta::No, QStringLiteral("¿ Grabar antes de cambiar de código ?"),
                               {.titulo = QStringLiteral("Nuevo Código"), .estilo = kSiNoCancelar.estilo});
             Tecla(Qt::Key_N, Qt::ControlModifier);
             HastaNuevaEntrada(*v);
         }},
        {"Esc con No", false, "0502", "242",
         [this](Ventana& v) {
             guion.responder(Respuesta::No, QStringLiteral("¿ Grabar antes de Salir ?"),
                               {.titulo = QStringLiteral("Salir"), .estilo = kSiNoCancelar.estilo});
             Tecla(Qt::Key_Escape);
             EXPECT_FALSE(v->isVisible());
             v = Abrir();
             HastaNuevaEntrada(*v);
         }},
    };
    for (const Ruta& r : rutas) {
        SCOPED_TRACE(r.nombre);
        // Without side data first, then with it: the next entry's rows must match.
        QString siguiente[2];
        for (const bool conDatos : {false, true}) {
            SCOPED_TRACE(conDatos ? "con datos" : "sin datos");
            Libro();
            const QString filaA = FilaEntera(a), filaB = FilaEntera(b);
            Ventana v = Abrir();
            HastaNuevaEntrada(*v);
            if (HasFatalFailure()) return;
            if (r.repetir) {
                TeclearSiguiente(*v);
                if (HasFatalFailure()) return;
            }
            const QList<qint64> antes = Contadores();
            if (r.enA) {
                if (conDatos) {
                    Tecla(Qt::Key_F5);
                    ASSERT_EQ(v->contadorActual(), a);
                    EXPECT_EQ(v->adquisicionEnlazada(), 777);
                }
            } else {
                TeclearX(*v, r.dia, r.total);
                if (conDatos)
                    Teclear340(*v);
            }
            r.camino(v);
            if (HasFatalFailure()) return;
            if (r.repetir) {
                ASSERT_EQ(CampoConFoco(*v), 4);
                Tecla(Qt::Key_R, Qt::ControlModifier);
                ASSERT_EQ(CampoConFoco(*v), 6);
                EscribirEnFoco(QStringLiteral("2102"));
                ASSERT_EQ(CampoConFoco(*v), 20);
                EscribirEnFoco(QStringLiteral("484"));
                Grabar();
            } else {
                TeclearSiguiente(*v);
            }
            if (HasFatalFailure()) return;
            const QList<qint64> despues = Contadores();
            ASSERT_FALSE(despues.isEmpty());
            siguiente[conDatos] = FilaEntera(despues.last());
            for (const qint64 c : despues) {
                if (c == a) {
                    EXPECT_EQ(FilaEntera(a), filaA);
                } else if (c == b) {
                    EXPECT_EQ(FilaEntera(b), filaB);
                } else if (c != despues.last() && !antes.contains(c) && conDatos) {
                    // An entry stored on the way keeps the details typed for it.
                    const auto fila = LeerMovimiento(DbDatos, kCodigoMov, c);
                    EXPECT_EQ(fila->value(QStringLiteral("NifRepresentante")).toString(),
                              QStringLiteral("B87654321"));
                    EXPECT_EQ(fila->value(QStringLiteral("IdFacturaRectificativa")).toString(),
                              QStringLiteral("F-9"));
                    EXPECT_EQ(fila->value(QStringLiteral("FechaUtilizacion")).toDate(), QDate(2016, 2, 10));
                }
            }
            EXPECT_TRUE(guion.agotado()) << guion.desajustes().join(u'\n').toStdString();
            EXPECT_TRUE(guion.sinGuion().isEmpty()) << guion.sinGuion().join(u'\n').toStdString();
        }
        EXPECT_EQ(siguiente[true], siguiente[false]);
        // The next entry, as typed: its concept's marks, no 340 details of another entry.
        EXPECT_TRUE(siguiente[true].contains(QStringLiteral("IvaDeducible1=Sí")));
        EXPECT_TRUE(siguiente[true].contains(QStringLiteral("IRPF1=Sí")));
        EXPECT_TRUE(siguiente[true].contains(QStringLiteral("C3471=No")));
        EXPECT_TRUE(siguiente[true].contains(QStringLiteral("NifRepresentante=|")));
        EXPECT_TRUE(siguiente[true].contains(QStringLiteral("NumAdqIntracomunitaria=0|")));
        // Nor the cash criterion of the entry shown before.
        EXPECT_TRUE(siguiente[true].contains(QStringLiteral("ClaveCriterioCaja=|")))
            << siguiente[true].toStdString();
        EXPECT_TRUE(siguiente[true].contains(QStringLiteral("FechaCobroCriterioCaja=|")));
    }
}

// The model-340 details the user empties are stored empty, over what the row held: texts
// empty, amounts and the term 0, the use date none.
TEST_F(EntradaMostrada, LoVaciadoEnLos340SeGuardaVacio) {
    Libro();
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    Tecla(Qt::Key_F5);
    ASSERT_EQ(v->contadorActual(), a);
    // The fields that take typing (the three list fields take only their list).
    const int vaciables[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17};
    {
        AlAbrirseModal<MovimientosMod340> detalles([&](MovimientosMod340& d) {
            EXPECT_EQ(d.Cmp(8)->text(), QStringLiteral("20-01-2016"));
            for (const int i : vaciables)
                d.Cmp(i)->clear();
            EXPECT_TRUE(d.aceptar());
        });
        v->Cm340()->click();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->isActiveWindow() && QApplication::focusWidget(); }));
    Grabar();
    const auto fila = LeerMovimiento(DbDatos, kCodigoMov, a);
    ASSERT_TRUE(fila);
    struct Columna {
        const char* nombre;
        const char* guardado;
    };
    const Columna columnas[] = {
        {"NifRepresentante", ""}, {"ClaveNif", "2"}, {"NifPais", ""},
        {"BaseACoste", "0"},   {"IdFacturaRectificativa", ""}, {"ProrrataAnual", "0"},
        {"RegulaAnualCuota", "0"}, {"RegulaDedEfectuada", "0"}, {"FechaUtilizacion", ""},
        {"IdentificacionBien", ""}, {"TipoOperacion", "B"},   {"ClaveDeclarado", "R"},
        {"PlazoOperacion", "0"},  {"DescripcionBien", ""},    {"DomicilioOperador", ""},
        {"CodigoPostalOperador", ""}, {"PoblacionOperador", ""}, {"Documentacion", ""},
    };
    for (const Columna& c : columnas) {
        SCOPED_TRACE(c.nombre);
        const QVariant valor = fila->value(QString::fromLatin1(c.nombre));
        EXPECT_EQ(valor.metaType() == QMetaType::fromType<Importe>() ? valor.value<Importe>().texto()
                                                                      : valor.toString(),
                  QString::fromUtf8(c.guardado));
    }
    EXPECT_TRUE(guion.agotado());
}

} // namespace
