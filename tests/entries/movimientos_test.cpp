#include "ventana_movimientos_prueba.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

using Dialogos::Respuesta;

// The whole keyboard run: a taxpayer and activity, an entry with a new concept and a client
// created from its NIF, a repeated entry, moving through the list, deleting and leaving.
TEST_F(VentanaMovimientos, UnaSesionEnteraConElTeclado) {
    auto v = Abrir();
    HastaNuevaEntrada(*v);

    Intro(2);
    guion.responder(Respuesta::Aceptar, QStringLiteral("La fecha es incorrecta. "));
    EscribirEnFoco(QStringLiteral("3002")); // no 30 February in 2016
    EXPECT_EQ(CampoConFoco(*v), 6);
    EXPECT_EQ(v->Cmp(6)->text(), QString());
    EscribirEnFoco(QStringLiteral("2902"));
    EXPECT_EQ(v->Cmp(6)->text(), QStringLiteral("29/02"));
    EXPECT_EQ(v->Cmp(23)->text(), QStringLiteral("29/02"));
    ASSERT_EQ(CampoConFoco(*v), 7);
    guion.responder(Respuesta::Aceptar,
                    QStringLiteral("El número de concepto ha de estar comprendido entre 1 y 13."));
    EscribirEnFoco(QStringLiteral("14"));
    EXPECT_EQ(v->Cmp(7)->text(), QStringLiteral("0"));
    guion.responder(Respuesta::Si, QStringLiteral(" Codigo de Concepto no existe.\n\n¿Desea dar de alta un nuevo Concepto?"),
                    {.titulo = QStringLiteral("Nuevo"), .estilo = Dialogos::Botones::SiNo});
    EscribirEnFoco(QStringLiteral("1"));
    ASSERT_EQ(CampoConFoco(*v), 8);
    EXPECT_EQ(v->Cmp(33)->text(), QStringLiteral("Sí"));
    EXPECT_EQ(v->Cmp(49)->text(), QStringLiteral("Sí"));
    EscribirEnFoco(QStringLiteral("Ventas"));
    guion.responder(Respuesta::Si, QStringLiteral(" No existe un Cliente-Proveedor con este NIF.\n\n"
                                   "¿Desea dar de alta un nuevo Cliente/Proveedor?"),
                    {.titulo = QStringLiteral("Nuevo"), .estilo = Dialogos::Botones::SiNo});
    EscribirEnFoco(QStringLiteral("12345678"));
    EXPECT_EQ(v->Cmp(9)->text(), QStringLiteral("12345678Z"));
    const qint64 cliente = v->Cmp(53)->text().toLongLong();
    EXPECT_GT(cliente, 0);
    ASSERT_EQ(CampoConFoco(*v), 10);
    EscribirEnFoco(QStringLiteral("Cliente Uno"));
    Intro(); // Siglas
    EscribirEnFoco(QStringLiteral("Mayor"));
    Intro(6);
    ASSERT_EQ(CampoConFoco(*v), 19);
    EscribirEnFoco(QStringLiteral("Madrid"));
    ASSERT_EQ(CampoConFoco(*v), 20);
    EscribirEnFoco(QStringLiteral("121"));
    EXPECT_EQ(v->Cmp(20)->text(), QStringLiteral("121,00"));
    EXPECT_EQ(v->Cmp(29)->text(), QStringLiteral("100,00"));
    EXPECT_EQ(v->Cmp(30)->text(), QStringLiteral("21,00"));
    EXPECT_EQ(v->totalTecleado(), QStringLiteral("1|1"));
    // The class chosen in its list with the keyboard: Down goes into it on the class after
    // "Resto Movimientos", Up goes back up to "Amortización".
    ASSERT_EQ(CampoConFoco(*v), 21);
    Intro();
    ASSERT_EQ(CampoConFoco(*v), 22);
    Tecla(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), v->LsCmp());
    for (int i = 0; i < 3; ++i)
        Tecla(Qt::Key_Up);
    Intro();
    EXPECT_EQ(v->Cmp(22)->text(), QStringLiteral("Amortización"));
    ASSERT_EQ(CampoConFoco(*v), 23);
    Intro(2);
    EscribirEnFoco(QStringLiteral("A-7"));
    Tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(v->LbRepetir()->isVisibleTo(v.get()));
    ASSERT_EQ(Contadores().size(), 1);
    const qint64 primero = Contadores().first();

    // The stored row, column by column.
    EXPECT_EQ(Columna(primero, "TipoActividad").toString(), QStringLiteral("D"));
    EXPECT_EQ(Columna(primero, "NumeroActividad").toLongLong(), actividad);
    EXPECT_EQ(Columna(primero, "TipoIG").toString(), QStringLiteral("I"));
    EXPECT_EQ(Columna(primero, "RegimenIva").toString(), QStringLiteral("G"));
    EXPECT_EQ(Columna(primero, "Fecha").toDate(), QDate(2016, 2, 29));
    EXPECT_EQ(Columna(primero, "FechaFactura").toDate(), QDate(2016, 2, 29));
    EXPECT_EQ(Columna(primero, "NumConcepto").toInt(), 1);
    EXPECT_EQ(Columna(primero, "Concepto").toString(), QStringLiteral("Ventas"));
    EXPECT_EQ(Columna(primero, "NifClienteProveedor").toString(), QStringLiteral("12345678Z"));
    EXPECT_EQ(Columna(primero, "ContadorClienteProveedor").toLongLong(), cliente);
    EXPECT_EQ(Dinero(Columna(primero, "ImporteFactura")), Euros("121"));
    EXPECT_EQ(Dinero(Columna(primero, "BaseImponible1")), Euros("100"));
    EXPECT_EQ(Dinero(Columna(primero, "CuotaIva1")), Euros("21"));
    EXPECT_EQ(Dinero(Columna(primero, "PorcentajeIva1")), Euros("21"));
    EXPECT_EQ(Columna(primero, "ClaseMov").toString(), QStringLiteral("M"));
    EXPECT_EQ(Columna(primero, "NumeroFactura").toString(), QStringLiteral("A-7"));
    EXPECT_EQ(Columna(primero, "IvaDeducible1").toString(), QStringLiteral("Sí"));
    EXPECT_EQ(Columna(primero, "Metalico").toString(), QStringLiteral("No"));
    EXPECT_FALSE(Columna(primero, "FechaCobroCriterioCaja").isValid());
    EXPECT_EQ(Columna(primero, "ClaveNif").toString(), QStringLiteral("1"));
    EXPECT_EQ(Columna(primero, "TipoOperacion").toString(), QStringLiteral("A"));
    EXPECT_EQ(Columna(primero, "ClaveDeclarado").toString(), QStringLiteral("D"));
    const auto cp = BuscarCliPro(DbDatos, kCodigoMov, QString(), cliente);
    ASSERT_TRUE(cp);
    EXPECT_EQ(cp->nif, QStringLiteral("12345678Z"));
    EXPECT_EQ(cp->datos[0], QStringLiteral("Cliente Uno"));
    EXPECT_EQ(cp->datos[2], QStringLiteral("Mayor"));
    EXPECT_EQ(cp->datos[9], QStringLiteral("Madrid"));
    EXPECT_EQ(cp->porcentajeIva, Euros("21"));

    // Repeat: a new entry like the last one, from the day straight to the total.
    ASSERT_EQ(CampoConFoco(*v), 4);
    EXPECT_EQ(v->Cmp(20)->text(), QString());
    Tecla(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(CampoConFoco(*v), 6);
    EXPECT_EQ(v->Cmp(8)->text(), QStringLiteral("Ventas"));
    EXPECT_EQ(v->Cmp(25)->text(), QString());
    EXPECT_EQ(v->Cmp(20)->text(), QStringLiteral("0,00"));
    EscribirEnFoco(QStringLiteral("0103"));
    ASSERT_EQ(CampoConFoco(*v), 20);
    EscribirEnFoco(QStringLiteral("242"));
    EXPECT_EQ(v->Cmp(29)->text(), QStringLiteral("200,00"));
    Tecla(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(Contadores().size(), 2);
    const qint64 segundo = Contadores().last();
    EXPECT_EQ(Columna(segundo, "Fecha").toDate(), QDate(2016, 3, 1));
    EXPECT_EQ(Columna(segundo, "ClaseMov").toString(), QStringLiteral("M"));
    EXPECT_EQ(Columna(segundo, "ContadorClienteProveedor").toLongLong(), cliente);
    EXPECT_TRUE(Columna(segundo, "NumeroFactura").toString().isEmpty());

    // Through the list in date order; the ends beep and stay.
    Tecla(Qt::Key_F5);
    EXPECT_TRUE(v->movimientoExistente());
    EXPECT_EQ(v->contadorActual(), primero);
    EXPECT_EQ(v->Cmp(6)->text(), QStringLiteral("29-02"));
    EXPECT_EQ(v->Cmp(20)->text(), QStringLiteral("121,00"));
    EXPECT_EQ(v->Cmp(10)->text(), QStringLiteral("Cliente Uno"));
    Tecla(Qt::Key_F6);
    EXPECT_EQ(v->contadorActual(), primero);
    Tecla(Qt::Key_F8);
    EXPECT_EQ(v->contadorActual(), segundo);
    Tecla(Qt::Key_F7);
    EXPECT_EQ(v->contadorActual(), segundo);
    EXPECT_EQ(v->Cmp(20)->text(), QStringLiteral("242,00"));

    // Deleting the last entry shows the one before it.
    guion.responder(Respuesta::Si, QStringLiteral("¿Eliminar el Movimiento?"));
    Tecla(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(Contadores(), QList<qint64>{primero});
    EXPECT_EQ(v->contadorActual(), primero);

    // A change, and leaving without saving it: the new concept is kept all the same.
    v->Cmp(27)->setFocus();
    EscribirEnFoco(QStringLiteral("cambiado"));
    guion.responder(Respuesta::No, QStringLiteral("¿ Grabar antes de Salir ?"));
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(v->isVisible());
    EXPECT_TRUE(Columna(primero, "Comentario").toString().isEmpty());
    EXPECT_EQ(LeerConceptosMov(DbDatos, kCodigoMov)[0].DescripcionIngreso, QStringLiteral("Ventas"));
    EXPECT_TRUE(guion.agotado()) << guion.desajustes().join(u'\n').toStdString()
                                 << guion.sinGuion().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// A concept left with Tab gets its defaults as Enter gives them. A date that is no day of the year is named however
// its box is left, and the box keeps it and the focus, as Enter does but for emptying it. The NIF
// is looked up however its box is left: a client looked up only on Enter left an unchecked NIF and
// a typed-ahead answer in the name.
TEST_F(VentanaMovimientos, TabYRatonNoHacenLoDeIntro) {
    ConConcepto();
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    Intro(2);
    ASSERT_EQ(CampoConFoco(*v), 6);
    QTest::keyClicks(v->Cmp(6), QStringLiteral("3002"));
    guion.responder(Respuesta::Aceptar, QStringLiteral("La fecha es incorrecta. "),
                    {.titulo = QStringLiteral("Información")});
    Tecla(Qt::Key_Tab);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(CampoConFoco(*v), 6);
    // Put in its display form, kept to be put right.
    EXPECT_EQ(v->Cmp(6)->text(), QStringLiteral("30-02"));
    const qsizetype nombrados = guion.mostrados().size();
    v->Cmp(6)->selectAll();
    QTest::keyClicks(v->Cmp(6), QStringLiteral("2902"));
    Tecla(Qt::Key_Tab);
    EXPECT_NE(CampoConFoco(*v), 6);

    QTest::mouseClick(v->Cmp(7), Qt::LeftButton);
    ASSERT_EQ(CampoConFoco(*v), 7);
    // Concept 1 exists: Tab brings its description, as Enter does.
    QTest::keyClicks(v->Cmp(7), QStringLiteral("1"));
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(v->Cmp(8)->text(), QStringLiteral("Ventas"));

    EXPECT_EQ(guion.mostrados().size(), nombrados) << guion.textos().join(u'\n').toStdString();
    QTest::mouseClick(v->Cmp(9), Qt::LeftButton);
    ASSERT_EQ(CampoConFoco(*v), 9);
    QTest::keyClicks(v->Cmp(9), QStringLiteral("12345678"));
    guion.responder(Respuesta::No, QStringLiteral(" No existe un Cliente-Proveedor con este NIF.\n\n"
                                                  "¿Desea dar de alta un nuevo Cliente/Proveedor?"),
                    {.titulo = QStringLiteral("Nuevo"), .estilo = Dialogos::Botones::SiNo});
    QTest::mouseClick(v->Cmp(27), Qt::LeftButton);
    ASSERT_EQ(CampoConFoco(*v), 27);
    EXPECT_EQ(v->Cmp(9)->text(), QString());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();

    // Enter on the date checks it and empties it.
    QTest::mouseClick(v->Cmp(6), Qt::LeftButton);
    v->Cmp(6)->selectAll();
    QTest::keyClicks(v->Cmp(6), QStringLiteral("3002"));
    guion.responder(Respuesta::Aceptar, QStringLiteral("La fecha es incorrecta. "));
    Intro();
    EXPECT_EQ(CampoConFoco(*v), 6);
    EXPECT_EQ(v->Cmp(6)->text(), QString());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// The questions of a new concept and a new client or supplier, answered in boxes that take the
// focus: after "Sí" the concept goes on to its text, asked once, and its text to the NIF; the new
// client goes on to its name and address, not to the total. What was typed reaches the concepts
// and the client's row.
TEST_F(VentanaMovimientos, AltasDeConceptoYClienteConElTeclado) {
    GuionConCaja cajas;
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    Intro(2);
    EscribirEnFoco(QStringLiteral("1503"));
    ASSERT_EQ(CampoConFoco(*v), 7);
    cajas.responder(Respuesta::Si, QStringLiteral(" Codigo de Concepto no existe.\n\n¿Desea dar de alta un nuevo Concepto?"),
                    {.titulo = QStringLiteral("Nuevo"), .estilo = Dialogos::Botones::SiNo});
    EscribirEnFoco(QStringLiteral("2"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return v->isActiveWindow(); }));
    ASSERT_EQ(CampoConFoco(*v), 8);
    EscribirEnFoco(QStringLiteral("Servicios"));
    ASSERT_EQ(CampoConFoco(*v), 9);
    EXPECT_EQ(cajas.textos().size(), 1);

    cajas.responder(Respuesta::Si, QStringLiteral(" No existe un Cliente-Proveedor con este NIF.\n\n"
                                   "¿Desea dar de alta un nuevo Cliente/Proveedor?"),
                    {.titulo = QStringLiteral("Nuevo"), .estilo = Dialogos::Botones::SiNo});
    EscribirEnFoco(QStringLiteral("B12345674"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return v->isActiveWindow(); }));
    ASSERT_EQ(CampoConFoco(*v), 10);
    const qint64 cliente = v->Cmp(53)->text().toLongLong();
    EXPECT_GT(cliente, 0);
    EscribirEnFoco(QStringLiteral("Talleres Sur"));
    ASSERT_EQ(CampoConFoco(*v), 11);
    Intro(); // Siglas
    EscribirEnFoco(QStringLiteral("Real"));
    ASSERT_EQ(CampoConFoco(*v), 13);
    EscribirEnFoco(QStringLiteral("7"));
    Intro(3);
    ASSERT_EQ(CampoConFoco(*v), 17);
    EscribirEnFoco(QStringLiteral("41001"));
    EscribirEnFoco(QStringLiteral("Sevilla"));
    EscribirEnFoco(QStringLiteral("Sevilla"));
    ASSERT_EQ(CampoConFoco(*v), 20);
    EscribirEnFoco(QStringLiteral("121"));
    Tecla(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(Contadores().size(), 1);
    const qint64 entrada = Contadores().first();
    EXPECT_EQ(Columna(entrada, "NumConcepto").toInt(), 2);
    EXPECT_EQ(Columna(entrada, "Concepto").toString(), QStringLiteral("Servicios"));
    EXPECT_EQ(Columna(entrada, "ContadorClienteProveedor").toLongLong(), cliente);

    // The concepts are stored when the window is left: Esc closes the side's open list, the
    // next one leaves.
    ASSERT_TRUE(v->LsCmp()->isVisible());
    Tecla(Qt::Key_Escape);
    EXPECT_TRUE(v->isVisible());
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(v->isVisible());
    const ConceptoMov concepto = LeerConceptosMov(DbDatos, kCodigoMov)[1];
    EXPECT_EQ(concepto.DescripcionIngreso, QStringLiteral("Servicios"));
    EXPECT_EQ(concepto.IvaIngreso, QStringLiteral("Sí"));
    EXPECT_EQ(concepto.RentaIngreso, QStringLiteral("Sí"));
    EXPECT_EQ(concepto.C347Ingreso, QStringLiteral("Sí"));
    const auto cp = BuscarCliPro(DbDatos, kCodigoMov, QString(), cliente);
    ASSERT_TRUE(cp);
    EXPECT_EQ(cp->nif, QStringLiteral("B12345674"));
    const QStringList datos(cp->datos.begin(), cp->datos.end());
    EXPECT_EQ(datos, (QStringList{u"Talleres Sur"_qs, u""_qs, u"Real"_qs, u"7"_qs, u""_qs,
                                  u""_qs, u""_qs, u"41001"_qs, u"Sevilla"_qs, u"Sevilla"_qs}));
    EXPECT_TRUE(cajas.agotado()) << cajas.textos().join(u'\n').toStdString();
    EXPECT_EQ(cajas.textos().size(), 2) << cajas.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// (mended) A concept added from the entry window, on a taxpayer whose concepts are stored without
// it, gives the entry the flags it gives the concept: VAT, income tax and 347 on each line. Left
// empty, the entry's amounts reached no return.
TEST_F(VentanaMovimientos, ConceptoNuevoDaSusMarcasAlAsiento) {
    ConConcepto();
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    Intro(2);
    EscribirEnFoco(QStringLiteral("1503"));
    ASSERT_EQ(CampoConFoco(*v), 7);
    guion.responder(Respuesta::Si,
                    QStringLiteral(" Codigo de Concepto no existe.\n\n¿Desea dar de alta un nuevo "
                                   "Concepto?"),
                    {.titulo = QStringLiteral("Nuevo"), .estilo = Dialogos::Botones::SiNo});
    EscribirEnFoco(QStringLiteral("2"));
    ASSERT_EQ(CampoConFoco(*v), 8);
    EscribirEnFoco(QStringLiteral("Servicios"));
    ASSERT_EQ(CampoConFoco(*v), 9);
    for (int campo : {33, 34, 35, 41, 42, 43, 49, 50, 51})
        EXPECT_EQ(v->Cmp(campo)->text(), QStringLiteral("Sí")) << campo;
    EscribirEnFoco(QString()); // no NIF: straight to the total
    ASSERT_EQ(CampoConFoco(*v), 20);
    EscribirEnFoco(QStringLiteral("121"));
    Tecla(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(Contadores().size(), 1);
    const qint64 entrada = Contadores().first();
    for (const char* columna : {"IvaDeducible1", "IRPF1", "C3471", "IvaDeducible2", "IRPF3"})
        EXPECT_EQ(Columna(entrada, columna).toString(), QStringLiteral("Sí")) << columna;
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(guion.desajustes().isEmpty()) << guion.desajustes().join(u'\n').toStdString();
}

// The taxpayer's whole name, surnames and name together longer than any field of its row, is
// shown from its start in a field wide enough for it and told in full in the field's tooltip.
// The regime of the chosen activity shows by its name as soon as the activity is chosen. Each of
// the three VAT lines has its column captions over its fields. A value list drops under its
// field, in whichever section.
TEST_F(VentanaMovimientos, NombreRegimenYRotulosDeCadaLinea) {
    const QString nombre = QStringLiteral("FERNANDEZ-VILLAVERDE Y GARCIA DE LA CONCEPCION "
                                          "GONZALEZ DE LA TORRE, MARIA ANGELES");
    DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Apellido1 = ?, Apellido2 = ?, "
                                     "Nombre = ? WHERE Codigo = ?"),
                      {QStringLiteral("FERNANDEZ-VILLAVERDE Y GARCIA DE LA CONCEPCION"),
                       QStringLiteral("GONZALEZ DE LA TORRE"), QStringLiteral("MARIA ANGELES"),
                       kCodigoMov});
    RsContribuyentes.requery();
    DbDatos.execute(QStringLiteral("UPDATE [Actividades Directas] SET RegimenIVA = 'S'"));
    auto v = Abrir();
    Intro();
    QLineEdit* campoNombre = v->Cmp(1);
    EXPECT_EQ(campoNombre->text(), nombre);
    EXPECT_EQ(campoNombre->toolTip(), nombre);
    EXPECT_EQ(campoNombre->cursorPosition(), 0);
    EXPECT_LT(campoNombre->fontMetrics().horizontalAdvance(nombre),
              campoNombre->contentsRect().width() - 4);
    {
        AlAbrirseModal<BrwMnt> grid([](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
        Intro();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return v->isActiveWindow(); }));
    EXPECT_EQ(v->Cmp(5)->text(), QStringLiteral("Simplificado"));
    ASSERT_EQ(CampoConFoco(*v), 3);
    Intro();
    EXPECT_EQ(v->Cmp(5)->text(), QStringLiteral("Simplificado"));
    // The value list of the side, open as the field is entered, drops right under its field.
    ASSERT_EQ(CampoConFoco(*v), 4);
    ASSERT_TRUE(v->LsCmp()->isVisible());
    EXPECT_EQ(v->LsCmp()->mapTo(v.get(), QPoint(0, 0)),
              v->Cmp(4)->mapTo(v.get(), QPoint(0, v->Cmp(4)->height() + 1)));

    const char* const columnas[] = {"% I.V.A.", "Base Imponible", "Cuota", "% Rcgo.",
                                    "Cuota",    "I.V.A.",         "I.R.P.F.", "347"};
    for (int linea = 0; linea < 3; ++linea)
        for (int k = 0; k < 8; ++k) {
            const int i = 28 + 8 * linea + k;
            SCOPED_TRACE(i);
            QLabel* rotulo = nullptr;
            for (QLabel* l : v->findChildren<QLabel*>())
                if (l->buddy() == v->Cmp(i))
                    rotulo = l;
            ASSERT_TRUE(rotulo);
            EXPECT_EQ(rotulo->text(), QString::fromUtf8(columnas[k]));
            EXPECT_TRUE(rotulo->isVisible());
            const QPoint encima = rotulo->mapTo(v.get(), QPoint(0, rotulo->height()));
            const QPoint campo = v->Cmp(i)->mapTo(v.get(), QPoint(0, 0));
            EXPECT_LE(encima.y(), campo.y());
            EXPECT_GE(encima.y(), campo.y() - 8);
            EXPECT_EQ(encima.x(), campo.x());
        }
}

// Cancel in the leave question keeps the change mark and the window.
TEST_F(VentanaMovimientos, CancelarAlSalirConservaLaMarcaDeCambio) {
    ConConcepto();
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    TeclearEntrada(*v, QStringLiteral("0105"), QStringLiteral("50"));
    EXPECT_TRUE(v->sucio());
    // Insert on the empty description copies the concept in lower case.
    v->Cmp(27)->setFocus();
    Tecla(Qt::Key_Insert);
    EXPECT_EQ(v->Cmp(27)->text(), QStringLiteral("ventas"));
    guion.responder(Respuesta::Cancelar, QStringLiteral("¿ Grabar antes de Salir ?"));
    Tecla(Qt::Key_Escape);
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(v->sucio());
    // So the next leave asks again; No leaves without storing.
    guion.responder(Respuesta::No, QStringLiteral("¿ Grabar antes de Salir ?"));
    v->LbOp_Click(0);
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(Cuenta(), 0);
    EXPECT_TRUE(guion.agotado());
}

// A failed validation leaves the change mark: leaving afterwards still asks.
TEST_F(VentanaMovimientos, UnaValidacionFallidaNoBorraLaMarca) {
    ConConcepto();
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    TeclearEntrada(*v, QStringLiteral("0105"), QStringLiteral("50"));
    // Typed and not left: the save is asked from the faulty field itself.
    Teclear(v->Cmp(55), QStringLiteral("3102"));
    guion.responder(Respuesta::Aceptar, QStringLiteral("Verificar los siguientes datos:\n\n"
                                   "=> La fecha de cobro / pago es incorrecta.\n"),
                    {.titulo = QStringLiteral("Validaciones"),
                     .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
    Tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Cuenta(), 0);
    EXPECT_EQ(CampoConFoco(*v), 55);
    EXPECT_TRUE(v->sucio());
    guion.responder(Respuesta::Cancelar, QStringLiteral("¿ Grabar antes de Salir ?"));
    Tecla(Qt::Key_Escape);
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(guion.agotado());
}

// A stored entry emptied of its amounts is validated, not silently left as it was.
TEST_F(VentanaMovimientos, UnaEntradaGuardadaVaciadaPasaPorLaValidacion) {
    qint64 c = 0;
    auto v = AbrirEnUnaGuardada(c);
    ASSERT_EQ(v->contadorActual(), c);
    for (int i : {20, 29, 30}) {
        v->Cmp(i)->setText(QStringLiteral("0"));
    }
    guion.responder(Respuesta::Aceptar,
                    QStringLiteral("Verificar los siguientes datos:\n\n"
                                   "=> El total de la factura no puede ser cero.\n"
                                   "=> La base imponible de la factura no puede ser cero.\n"),
                    {.titulo = QStringLiteral("Validaciones"),
                     .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion});
    Tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Dinero(Columna(c, "ImporteFactura")), Euros("121"));
    EXPECT_TRUE(guion.agotado());
}

// Saving for the listings keeps the entry in the fields, which then edit the stored row: a
// second save changes it and adds nothing.
TEST_F(VentanaMovimientos, GrabarParaListadosYLuegoGrabarNoDuplica) {
    ConConcepto();
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    TeclearEntrada(*v, QStringLiteral("0206"), QStringLiteral("121"));
    int listados = 0;
    Movimientos::AbrirListados() = [&](Movimientos& m) {
        ++listados;
        EXPECT_EQ(m.Cmp(0)->text(), kCodigoMov);
    };
    Tecla(Qt::Key_F, Qt::ControlModifier);
    Movimientos::AbrirListados() = nullptr;
    EXPECT_EQ(listados, 1);
    ASSERT_EQ(Contadores().size(), 1);
    EXPECT_EQ(v->Cmp(20)->text(), QStringLiteral("121,00"));
    EXPECT_TRUE(v->movimientoExistente());
    EXPECT_EQ(v->contadorActual(), Contadores().first());
    v->Cmp(27)->setFocus();
    EscribirEnFoco(QStringLiteral("segunda vez"));
    Tecla(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(Contadores().size(), 1);
    EXPECT_EQ(Columna(Contadores().first(), "Comentario").toString(), QStringLiteral("segunda vez"));
    EXPECT_TRUE(guion.agotado());
}

// Another copy of the program changes the entry shown: the save asks. No writes nothing and
// keeps what was typed; Yes writes the window's entry over the other copy's. This copy's own
// saves of the entry, one after another, ask nothing.
TEST_F(VentanaMovimientos, OtraCopiaCambiaLaEntradaYGrabarPregunta) {
    const QString pregunta =
        QStringLiteral("Otro usuario ha modificado este registro. ¿Desea sustituir sus cambios?");
    Movimientos::AbrirListados() = [](Movimientos&) {};
    qint64 c = 0;
    auto v = AbrirEnUnaGuardada(c);
    ASSERT_EQ(v->contadorActual(), c);
    v->Cmp(27)->setFocus();
    EscribirEnFoco(QStringLiteral("tecleado"));
    OtraCopia otra;
    otra.datos(QStringLiteral("UPDATE Movimientos SET Comentario = ?, Concepto = ? WHERE Contador = ?"),
               {QStringLiteral("de la otra copia"), QStringLiteral("Cobros"), c});

    guion.responder(Respuesta::No, pregunta);
    Tecla(Qt::Key_G, Qt::ControlModifier);
    ASSERT_FALSE(guion.mostrados().isEmpty());
    EXPECT_EQ(guion.mostrados().last().texto, pregunta);
    EXPECT_EQ(guion.mostrados().last().titulo, QStringLiteral("Información"));
    EXPECT_EQ(guion.mostrados().last().estilo, Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta);
    EXPECT_EQ(Columna(c, "Comentario").toString(), QStringLiteral("de la otra copia"));
    EXPECT_EQ(Columna(c, "Concepto").toString(), QStringLiteral("Cobros"));
    EXPECT_EQ(v->Cmp(27)->text(), QStringLiteral("tecleado"));
    EXPECT_EQ(v->Cmp(8)->text(), QStringLiteral("Ventas"));
    EXPECT_EQ(v->contadorActual(), c);
    EXPECT_TRUE(v->sucio());

    // Saved for the listings, the entry stays in the fields.
    guion.responder(Respuesta::Si, pregunta);
    Tecla(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Columna(c, "Comentario").toString(), QStringLiteral("tecleado"));
    EXPECT_EQ(Columna(c, "Concepto").toString(), QStringLiteral("Ventas"));

    v->Cmp(27)->setFocus();
    EscribirEnFoco(QStringLiteral("segunda"));
    Tecla(Qt::Key_F, Qt::ControlModifier);
    v->Cmp(27)->setFocus();
    EscribirEnFoco(QStringLiteral("tercera"));
    Tecla(Qt::Key_G, Qt::ControlModifier);
    Movimientos::AbrirListados() = nullptr;
    EXPECT_EQ(Columna(c, "Comentario").toString(), QStringLiteral("tercera"));
    EXPECT_EQ(Cuenta(), 1);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// The only entry of the activity, deleted by another copy, is not added back by the save: it
// reports the deleted record and the window keeps what was typed.
TEST_F(VentanaMovimientos, UnaEntradaBorradaPorOtraCopiaNoSeVuelveAAnadir) {
    qint64 c = 0;
    auto v = AbrirEnUnaGuardada(c);
    ASSERT_EQ(v->contadorActual(), c);
    v->Cmp(27)->setFocus();
    EscribirEnFoco(QStringLiteral("tecleado"));
    OtraCopia().datos(QStringLiteral("DELETE FROM Movimientos WHERE Contador = ?"), {c});

    Tecla(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(informador.llamadas.size(), 1);
    EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("RegGrabarMov"));
    EXPECT_EQ(informador.llamadas[0].numero, ErroresJet::RegistroEliminado);
    EXPECT_EQ(Cuenta(), 0);
    EXPECT_EQ(v->Cmp(27)->text(), QStringLiteral("tecleado"));
    EXPECT_TRUE(v->sucio());
    EXPECT_EQ(Espacio().transactionLevel(), 0);
}

// Repeat on a stored entry starts a new one: the stored entry is never written over.
TEST_F(VentanaMovimientos, RepetirEmpiezaUnaEntradaNueva) {
    ConConcepto();
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    TeclearEntrada(*v, QStringLiteral("0206"), QStringLiteral("121"));
    Tecla(Qt::Key_G, Qt::ControlModifier);
    const qint64 guardado = Contadores().first();
    Tecla(Qt::Key_F5);
    ASSERT_EQ(v->contadorActual(), guardado);
    v->Cmp(4)->setFocus();
    Tecla(Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(v->movimientoExistente());
    EscribirEnFoco(QStringLiteral("0307"));
    QCoreApplication::processEvents();
    ASSERT_EQ(CampoConFoco(*v), 20);
    EscribirEnFoco(QStringLiteral("60,50"));
    Tecla(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(Contadores().size(), 2);
    EXPECT_EQ(Dinero(Columna(guardado, "ImporteFactura")), Euros("121"));
    EXPECT_EQ(Columna(guardado, "Fecha").toDate(), QDate(2016, 6, 2));
    EXPECT_EQ(Dinero(Columna(Contadores().last(), "ImporteFactura")), Euros("60.5"));

    // Typed at speed, before the window has settled: the total is passed over at once, and the
    // cursor stays where the keys took it.
    v->Cmp(4)->setFocus();
    Tecla(Qt::Key_R, Qt::ControlModifier);
    EscribirEnFoco(QStringLiteral("0408"));
    EscribirEnFoco(QStringLiteral("70"));
    const int trasElTotal = CampoConFoco(*v);
    ASSERT_NE(trasElTotal, 20);
    QCoreApplication::processEvents();
    EXPECT_EQ(CampoConFoco(*v), trasElTotal);
    EXPECT_EQ(v->Cmp(20)->text(), QStringLiteral("70,00"));
    EXPECT_TRUE(guion.agotado());
}

// Deleting a new entry only discards what was typed: no deletion message, nothing deleted.
TEST_F(VentanaMovimientos, EliminarUnaEntradaNuevaSoloLaDescarta) {
    ConConcepto();
    GrabarMovimiento(DbDatos, Entrada(), actividad, std::nullopt, Datos340());
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    TeclearEntrada(*v, QStringLiteral("0206"), QStringLiteral("99"));
    guion.responder(Respuesta::Si, QStringLiteral("¿Eliminar el Movimiento?"));
    Tecla(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(Cuenta(), 1);
    EXPECT_EQ(v->Cmp(20)->text(), QString());
    EXPECT_TRUE(v->Cmp(4)->isEnabled());
    EXPECT_FALSE(guion.textos().join(u'\n').contains(QStringLiteral("Se han eliminado")));
    EXPECT_TRUE(guion.agotado());
}

// A second entry of the same invoice date and total asks; No stores nothing and clears.
TEST_F(VentanaMovimientos, ElDuplicadoPregunta) {
    ConConcepto();
    GrabarMovimiento(DbDatos, Entrada(), actividad, std::nullopt, Datos340());
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    TeclearEntrada(*v, QStringLiteral("1503"), QStringLiteral("121"));
    guion.responder(Respuesta::No, QStringLiteral("Ya existe un movimiento con la misma fecha e importe\n\n"
                                   "¿Desea grabar el movimiento?"),
                    {.titulo = QStringLiteral("Información"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    Tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Cuenta(), 1);
    EXPECT_EQ(v->Cmp(20)->text(), QString());
    EXPECT_FALSE(v->sucio());
    TeclearEntrada(*v, QStringLiteral("1503"), QStringLiteral("121"));
    guion.responder(Respuesta::Si, QStringLiteral("Ya existe un movimiento con la misma fecha e importe\n\n"
                                   "¿Desea grabar el movimiento?"),
                    {.titulo = QStringLiteral("Información"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    Tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Cuenta(), 2);
    EXPECT_TRUE(guion.agotado());
}

// An invoice of 28 December booked on 10 January is of the year before (an invoice is issued
// before it is booked, Ley 37/1992, art. 99.Tres): stored so, the books and the 340 read its year.
TEST_F(VentanaMovimientos, LaFacturaPosteriorAlAsientoEsDelAnoAnterior) {
    ConConcepto();
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    TeclearEntrada(*v, QStringLiteral("1001"), QStringLiteral("121"));
    EXPECT_EQ(v->Cmp(23)->text(), QStringLiteral("10/01"));
    v->Cmp(23)->setFocus();
    EscribirEnFoco(QStringLiteral("2812"));
    Tecla(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(Contadores().size(), 1);
    const qint64 contador = Contadores().first();
    EXPECT_EQ(Columna(contador, "Fecha").toDate(), QDate(2016, 1, 10));
    EXPECT_EQ(Columna(contador, "FechaFactura").toDate(), QDate(2015, 12, 28));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// The invoice date is stored in the year nearest the entry's date, which the window shows beside
// it when it is not the entry's; the copy of the entry's date that the user did not type follows
// the date when it is corrected and left with Tab.
TEST_F(VentanaMovimientos, LaFechaDeFacturaTomaElAnoMasCercano) {
    struct Caso {
        const char* dia;
        const char* factura;   // typed into the invoice date; nullptr: the copy of the day
        const char* corregido; // the day typed again and left with Tab; nullptr: none
        const char* ano;       // shown beside the invoice date
        QDate fecha;
        QDate fechaFactura;
    };
    const Caso casos[] = {
        {"3004", "1005", nullptr, "", QDate(2016, 4, 30), QDate(2016, 5, 10)},
        {"0501", "2812", nullptr, "año 2015", QDate(2016, 1, 5), QDate(2015, 12, 28)},
        {"2812", "0501", nullptr, "año 2017", QDate(2016, 12, 28), QDate(2017, 1, 5)},
        {"0103", nullptr, "2902", "", QDate(2016, 2, 29), QDate(2016, 2, 29)},
        {"0103", "1502", "2902", "", QDate(2016, 2, 29), QDate(2016, 2, 15)},
    };
    ConConcepto();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.dia) + " " + (c.factura ? c.factura : "-") + " " +
                     (c.corregido ? c.corregido : "-"));
        auto v = Abrir();
        HastaNuevaEntrada(*v);
        TeclearEntrada(*v, QString::fromLatin1(c.dia), QStringLiteral("121"));
        if (c.factura) {
            v->Cmp(23)->setFocus();
            EscribirEnFoco(QString::fromLatin1(c.factura));
        }
        if (c.corregido) {
            v->Cmp(6)->setFocus();
            QTest::keyClicks(v->Cmp(6), QString::fromLatin1(c.corregido));
            Tecla(Qt::Key_Tab);
        }
        EXPECT_EQ(v->LbAnoFactura()->text(), QString::fromUtf8(c.ano));
        const qsizetype antes = Contadores().size();
        Tecla(Qt::Key_G, Qt::ControlModifier);
        ASSERT_EQ(Contadores().size(), antes + 1);
        const qint64 contador = Contadores().last();
        EXPECT_EQ(Columna(contador, "Fecha").toDate(), c.fecha);
        EXPECT_EQ(Columna(contador, "FechaFactura").toDate(), c.fechaFactura);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    }
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// The lines that do not add up to the total ask; No stores the entry unchanged.
TEST_F(VentanaMovimientos, ElDescuadrePreguntaYNoLoGuardaTalCual) {
    ConConcepto();
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    TeclearEntrada(*v, QStringLiteral("1503"), QStringLiteral("100"));
    EXPECT_EQ(v->Cmp(29)->text(), QStringLiteral("82,65"));
    EXPECT_EQ(v->Cmp(30)->text(), QStringLiteral("17,36"));
    guion.responder(Respuesta::No,
                    QStringLiteral("Existe un descuadre ya que la suma de los importes de las bases "
                                   "imponibles y las cuotas (100,01)\nno coincide con el importe de "
                                   "la factura (100,00)\n\n¿Desea modificar el movimiento?"),
                    {.titulo = QStringLiteral("Información"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    Tecla(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(Cuenta(), 1);
    EXPECT_EQ(Dinero(Columna(Contadores().first(), "BaseImponible1")), Euros("82.65"));
    EXPECT_TRUE(guion.agotado());
}

// Opening from a day typed as 05/03 starts on 5 March; the grid offers the entries from it on.
TEST_F(VentanaMovimientos, AbrirDesdeUnDiaEmpiezaEseDia) {
    ConConcepto();
    for (const char* dia : {"04/03", "05/03", "04/05"}) {
        CamposMov c = Entrada();
        c[6] = QString::fromLatin1(dia);
        c[23].clear();
        GrabarMovimiento(DbDatos, c, actividad, std::nullopt, Datos340());
    }
    auto v = Abrir();
    Intro();
    {
        AlAbrirseModal<BrwMnt> grid([](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
        Intro();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return v->isActiveWindow(); }));
    ASSERT_EQ(CampoConFoco(*v), 3);
    long filas = 0;
    {
        AlAbrirseModal<BrwMnt> grid([&](BrwMnt& b) {
            EXPECT_EQ(b.windowTitle(), QStringLiteral("Búsqueda de Movimientos"));
            filas = b.modelo().rowCount();
            QTest::keyClick(b.DbGrid(), Qt::Key_Return);
        });
        EscribirEnFoco(QStringLiteral("0503"));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return v->isActiveWindow(); }));
    EXPECT_EQ(filas, 2);
    EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(v->Cmp(6)->text(), QStringLiteral("05-03"));
    EXPECT_EQ(CampoConFoco(*v), 4);
    Tecla(Qt::Key_F5);
    EXPECT_EQ(v->Cmp(6)->text(), QStringLiteral("05-03"));
    Tecla(Qt::Key_F8);
    EXPECT_EQ(v->Cmp(6)->text(), QStringLiteral("04-05"));
    EXPECT_TRUE(guion.agotado());
}

} // namespace

namespace {

// The close button asks while an activity's entries are open, even with nothing changed; Cancel
// keeps the window. The code shown is recorded when the window goes.
TEST_F(VentanaMovimientos, CerrarLaVentanaPreguntaSiempre) {
    ConConcepto();
    {
        auto v = Abrir();
        HastaNuevaEntrada(*v);
        EXPECT_FALSE(v->sucio());
        guion.responder(Respuesta::Cancelar, QStringLiteral("¿ Grabar antes de Salir ?"));
        v->close();
        EXPECT_TRUE(v->isVisible());
        EXPECT_FALSE(v->sucio());
        guion.responder(Respuesta::No, QStringLiteral("¿ Grabar antes de Salir ?"));
        v->close();
        EXPECT_FALSE(v->isVisible());
    }
    EXPECT_EQ(instalacion.leerIni(QStringLiteral("UltimoCodigoRUK")), kCodigoMov);
    // Before any activity is opened nothing is asked, and the code typed is recorded.
    {
        auto v = Abrir();
        Teclear(v->Cmp(0), QStringLiteral("OTRO"));
        v->close();
        EXPECT_FALSE(v->isVisible());
    }
    EXPECT_EQ(instalacion.leerIni(QStringLiteral("UltimoCodigoRUK")), QStringLiteral("OTRO"));
    EXPECT_TRUE(guion.agotado());
}

// An unknown code is refused; the NIF look-up takes the chosen client's NIF and counter.
TEST_F(VentanaMovimientos, CodigoInexistenteYBusquedaDeCliente) {
    ConConcepto();
    // Two rows of one NIF: the one chosen in the look-up is the one taken.
    AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("B99"), QStringLiteral("Sí"));
    const qint64 cp = AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("B99"), QStringLiteral("Sí"));
    DbDatos.execute(QStringLiteral("UPDATE ClientesProveedores SET Nombre = ?, PorcentajeIVA = ? "
                                   "WHERE Contador = ?"),
                    {QStringLiteral("Tienda"), QVariant::fromValue(Euros("10")), cp});
    auto v = Abrir();
    v->Cmp(0)->setText(QStringLiteral("NOEXISTE"));
    guion.responder(Respuesta::Aceptar, QStringLiteral("El código no existe."));
    Intro();
    EXPECT_EQ(CampoConFoco(*v), 0);
    Teclear(v->Cmp(0), kCodigoMov);
    HastaNuevaEntrada(*v);
    QString pedido;
    Servicios().brwLlamada = [&](const PeticionBrw& p) {
        pedido = p.nombre + u'/' + p.codigo;
        return QStringList{QStringLiteral("B99"), QString::number(cp)};
    };
    v->Cmp(9)->setFocus();
    Tecla(Qt::Key_L, Qt::ControlModifier);
    Servicios().brwLlamada = nullptr;
    EXPECT_EQ(pedido, QStringLiteral("CliProMov/") + kCodigoMov);
    EXPECT_EQ(v->Cmp(9)->text(), QStringLiteral("B99"));
    Intro();
    EXPECT_EQ(v->Cmp(53)->text().toLongLong(), cp);
    EXPECT_EQ(v->Cmp(10)->text(), QStringLiteral("Tienda"));
    // The client's rate replaces the window's default 21, and its card's cash mark the default
    // "No" of a new entry.
    EXPECT_EQ(v->Cmp(28)->text(), QStringLiteral("10,00"));
    EXPECT_EQ(v->Cmp(54)->text(), QStringLiteral("Sí"));
    EXPECT_EQ(CampoConFoco(*v), 20);
    EXPECT_TRUE(guion.agotado());
}

// A client whose card says "Cobro en metálico" Sí: a new entry for it proposes "Efectivo" Sí and
// is saved so; a choice of the user on the entry stands when the client is found again; a stored
// entry keeps its own mark.
TEST_F(VentanaMovimientos, EfectivoDeLaFichaDelCliente) {
    ConConcepto();
    AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("B99"), QStringLiteral("Sí"));
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    const auto hastaElNif = [&] {
        ASSERT_EQ(CampoConFoco(*v), 4);
        Intro(2);
        EscribirEnFoco(QStringLiteral("0303"));
        EscribirEnFoco(QStringLiteral("1"));
        Intro();
        ASSERT_EQ(CampoConFoco(*v), 9);
    };
    hastaElNif();
    EXPECT_EQ(v->Cmp(54)->text(), QStringLiteral("No"));
    EscribirEnFoco(QStringLiteral("B99"));
    ASSERT_EQ(CampoConFoco(*v), 20);
    EXPECT_EQ(v->Cmp(54)->text(), QStringLiteral("Sí"));
    EscribirEnFoco(QStringLiteral("121"));
    Tecla(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(Contadores().size(), 1);
    EXPECT_EQ(Columna(Contadores().last(), "Metalico").toString(), QStringLiteral("Sí"));

    // The next entry: the user says "No" and the client found again leaves it.
    hastaElNif();
    EscribirEnFoco(QStringLiteral("B99"));
    EXPECT_EQ(v->Cmp(54)->text(), QStringLiteral("Sí"));
    v->Cmp(54)->setFocus();
    Tecla(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), v->LsCmp());
    const QList<QListWidgetItem*> no = v->LsCmp()->findItems(QStringLiteral("No"), Qt::MatchExactly);
    ASSERT_EQ(no.size(), 1);
    v->LsCmp()->setCurrentItem(no.first());
    Intro();
    EXPECT_EQ(v->Cmp(54)->text(), QStringLiteral("No"));
    v->Cmp(9)->setFocus();
    EscribirEnFoco(QStringLiteral("B99"));
    EXPECT_EQ(v->Cmp(54)->text(), QStringLiteral("No"));
    v->Cmp(20)->setFocus();
    EscribirEnFoco(QStringLiteral("242"));
    Tecla(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(Contadores().size(), 2);
    EXPECT_EQ(Columna(Contadores().last(), "Metalico").toString(), QStringLiteral("No"));

    // The stored one shown again keeps its "No".
    Tecla(Qt::Key_F8);
    EXPECT_EQ(v->Cmp(20)->text(), QStringLiteral("242,00"));
    EXPECT_EQ(v->Cmp(54)->text(), QStringLiteral("No"));
}

} // namespace

namespace {

// Saving an expense of an intra-community acquisition class marks the window for the generation
// of its counterpart; nothing else does.
TEST_F(VentanaMovimientos, AdquisicionIntracomunitariaGrabada) {
    ConConcepto();
    struct Caso {
        const char* lado;
        const char* clase;
        bool marca;
    };
    const Caso casos[] = {{"Gasto", "Adq.intra. B.C.", true},
                          {"Gasto", "Adq.intra. B.I.", true},
                          {"Ingreso", "Adq.intra. B.C.", false},
                          {"Gasto", "Importaciones B.C.", false}};
    int total = 0;
    for (const Caso& c : casos) {
        auto v = Abrir();
        HastaNuevaEntrada(*v);
        // A total of its own each time, so that no entry looks like a duplicate.
        total += 121;
        TeclearEntrada(*v, QStringLiteral("0105"), QString::number(total));
        v->Cmp(4)->setText(QString::fromUtf8(c.lado));
        v->Cmp(22)->setText(QString::fromUtf8(c.clase));
        Tecla(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(v->adqIntracomunitariaGrabada(), c.marca) << c.lado << " " << c.clase;
        // Leaving offers the counterparts of the acquisitions only after one was saved.
        if (c.marca)
            guion.responder(Respuesta::No, QStringLiteral("Ha informado adquisiciones intracomunitarios (gastos).\n\n"
                                           "¿Desea generar los movimientos de contraprestación "
                                           "automáticamente (ingresos)?. "),
                            {.titulo = QStringLiteral("Operaciones Intracomunitarias"),
                             .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
        v->LbOp_Click(0);
    }
    EXPECT_TRUE(guion.agotado());
}

// The model-340 details accepted mark the entry changed, and their values are saved with it.
TEST_F(VentanaMovimientos, LosDetalles340SeGrabanConLaEntrada) {
    ConConcepto();
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    TeclearEntrada(*v, QStringLiteral("0105"), QStringLiteral("121"));
    {
        AlAbrirseModal<MovimientosMod340> detalles([](MovimientosMod340& d) {
            d.Cmp(0)->setText(QStringLiteral("12345678Z"));
            d.Cmp(8)->setText(QStringLiteral("01/07/2016"));
            d.aceptar();
        });
        v->Cm340()->click();
    }
    EXPECT_TRUE(v->sucio());
    EXPECT_EQ(v->valores340().NifRepresentante, QStringLiteral("12345678Z"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return v->isActiveWindow(); }));
    Tecla(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(Cuenta(), 1);
    EXPECT_EQ(Columna(Contadores().first(), "NifRepresentante").toString(), QStringLiteral("12345678Z"));
    EXPECT_EQ(Columna(Contadores().first(), "FechaUtilizacion").toDate(), QDate(2016, 7, 1));
    v->LbOp_Click(0);
    EXPECT_TRUE(guion.agotado()) << guion.sinGuion().join(u'\n').toStdString();
}

// The totals are rebuilt only once a taxpayer was accepted and an activity opened: closing the
// window before that leaves them as they were.
TEST_F(VentanaMovimientos, AcumulaSoloConActividadAbierta) {
    const qint64 cp = AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("B1"), QStringLiteral("No"));
    auto ventas = [&] {
        return Dinero(Valor(QStringLiteral("SELECT VolumenVentas FROM ClientesProveedores WHERE "
                                           "Codigo = ? AND Contador = ?"),
                            {kCodigoMov, cp}));
    };
    DbDatos.execute(QStringLiteral("UPDATE ClientesProveedores SET VolumenVentas = 55 WHERE Contador = ?"), {cp});
    {
        auto v = Abrir();
        Intro(); // the taxpayer accepted, no activity chosen
        ASSERT_EQ(CampoConFoco(*v), 2);
        v->close();
        EXPECT_FALSE(v->isVisible());
    }
    EXPECT_EQ(ventas(), Euros("55"));
    {
        auto v = Abrir();
        HastaNuevaEntrada(*v);
        v->LbOp_Click(0);
        EXPECT_FALSE(v->isVisible());
    }
    EXPECT_EQ(ventas(), Importe());
    EXPECT_TRUE(guion.agotado()) << guion.sinGuion().join(u'\n').toStdString();
}

} // namespace

namespace {

// The search lists the newest entries first and shows the one chosen; a new code goes back to the
// taxpayer; deleting the only entry says so and goes back to the taxpayer too.
TEST_F(VentanaMovimientos, BuscarNuevoCodigoYBorrarElUltimo) {
    ConConcepto();
    for (const char* dia : {"04/03", "20/11"}) {
        CamposMov c = Entrada();
        c[6] = QString::fromLatin1(dia);
        c[23].clear();
        GrabarMovimiento(DbDatos, c, actividad, std::nullopt, Datos340());
    }
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    QString primeraFila;
    {
        AlAbrirseModal<BrwMnt> grid([&](BrwMnt& b) {
            EXPECT_EQ(b.windowTitle(), QStringLiteral("Búsqueda de Movimientos"));
            primeraFila = b.modelo().data(b.modelo().index(0, 0)).toString();
            QTest::keyClick(b.DbGrid(), Qt::Key_Return);
        });
        Tecla(Qt::Key_B, Qt::ControlModifier);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return v->isActiveWindow(); }));
    EXPECT_TRUE(primeraFila.startsWith(QStringLiteral("20/11"))) << primeraFila.toStdString();
    EXPECT_EQ(v->Cmp(6)->text(), QStringLiteral("20-11"));
    EXPECT_TRUE(v->movimientoExistente());

    // Nothing changed: the new code asks nothing.
    Tecla(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(CampoConFoco(*v), 0);
    EXPECT_FALSE(v->Cmp(4)->isEnabled());
    EXPECT_FALSE(v->LbOp(2)->isEnabled());
    EXPECT_EQ(v->Cmp(52)->text(), QString());

    // Deleting both entries: the second deletion empties the activity.
    HastaNuevaEntrada(*v);
    Tecla(Qt::Key_F5);
    guion.responder(Respuesta::Si, QStringLiteral("¿Eliminar el Movimiento?"));
    Tecla(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(Cuenta(), 1);
    EXPECT_EQ(v->Cmp(6)->text(), QStringLiteral("20-11"));
    guion.responder(Respuesta::Si, QStringLiteral("¿Eliminar el Movimiento?"));
    guion.responder(Respuesta::Aceptar, QStringLiteral("Se han eliminado todos los Movimientos."));
    Tecla(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(Cuenta(), 0);
    EXPECT_EQ(CampoConFoco(*v), 0);
    EXPECT_TRUE(guion.agotado());
}

} // namespace

namespace {

// Ctrl+L on the concept number: the pick list of the entry's side, chosen with Enter; a taxpayer
// without concepts is told there are none.
TEST_F(VentanaMovimientos, ListaDeConceptos) {
    {
        auto v = Abrir();
        HastaNuevaEntrada(*v);
        v->Cmp(7)->setFocus();
        guion.responder(Respuesta::Aceptar, QStringLiteral("No existen conceptos a presentar."));
        Tecla(Qt::Key_L, Qt::ControlModifier);
        EXPECT_EQ(CampoConFoco(*v), 7);
        v->LbOp_Click(0);
    }
    ConConcepto();
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    v->Cmp(7)->setFocus();
    Tecla(Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), v->List1());
    ASSERT_EQ(v->List1()->count(), 1);
    EXPECT_EQ(v->List1()->item(0)->text(), QStringLiteral("01-  Ventas"));
    Intro();
    EXPECT_EQ(v->Cmp(7)->text(), QStringLiteral("01"));
    EXPECT_EQ(v->Cmp(8)->text(), QStringLiteral("Ventas"));
    EXPECT_EQ(v->Cmp(35)->text(), QStringLiteral("No"));
    EXPECT_EQ(v->Cmp(51)->text(), QStringLiteral("No"));
    EXPECT_EQ(CampoConFoco(*v), 8);
    EXPECT_FALSE(v->List1()->isVisible());
    // The expense side of that concept has no description: an empty list.
    v->Cmp(4)->setText(QStringLiteral("Gasto"));
    v->Cmp(7)->setFocus();
    guion.responder(Respuesta::Aceptar, QStringLiteral("No existen conceptos a presentar."));
    Tecla(Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(guion.agotado());
}

} // namespace

// A click with the mouse into an amount field selects what it shows, so that the digits typed
// replace it. The row stored holds what was typed.
TEST_F(VentanaMovimientos, ElRatonEnUnImporteSeleccionaYLoTecleadoLoSustituye) {
    ConConcepto();
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    Intro(2);
    EscribirEnFoco(QStringLiteral("0104"));
    EscribirEnFoco(QStringLiteral("1"));
    Intro();
    ASSERT_EQ(CampoConFoco(*v), 9);

    QTest::mouseClick(v->Cmp(29), Qt::LeftButton);
    ASSERT_EQ(CampoConFoco(*v), 29);
    EXPECT_EQ(v->Cmp(29)->selectedText(), QStringLiteral("0,00"));
    QTest::keyClicks(v->Cmp(29), QStringLiteral("400"));

    QTest::mouseClick(v->Cmp(21), Qt::LeftButton);
    ASSERT_EQ(CampoConFoco(*v), 21);
    EXPECT_EQ(v->Cmp(29)->text(), QStringLiteral("400,00"));
    EXPECT_EQ(v->Cmp(21)->selectedText(), QStringLiteral("0,00"));
    QTest::mouseClick(v->Cmp(31), Qt::LeftButton);
    EXPECT_EQ(v->Cmp(31)->selectedText(), v->Cmp(31)->text());
    Tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();

    const qint64 c = Contadores().last();
    EXPECT_EQ(Dinero(Columna(c, "BaseImponible1")), Euros("400"));
    EXPECT_EQ(Dinero(Columna(c, "CuotaIva1")), Euros("84"));
    EXPECT_EQ(Dinero(Columna(c, "ImporteFactura")), Euros("484"));
}

// The side of a blank entry shows its list as the field is entered, as every list field does. A
// letter picks the side, Esc closes the open list without leaving the window, and Down with the
// list closed goes on as Enter does. The day beside the activity says it is a search.
TEST_F(VentanaMovimientos, ElLadoDeUnaEntradaNuevaAbreSuLista) {
    ConConcepto();
    auto v = Abrir();
    EXPECT_EQ(v->Cmp(3)->placeholderText(), QStringLiteral("Buscar"));
    EXPECT_TRUE(v->Cmp(3)->toolTip().startsWith(QStringLiteral("Búsqueda de movimientos")));
    HastaNuevaEntrada(*v);
    ASSERT_TRUE(v->LsCmp()->isVisible());
    ASSERT_TRUE(v->LsCmp()->currentItem());
    EXPECT_EQ(v->LsCmp()->currentItem()->text(), QStringLiteral("Ingreso"));
    Tecla(Qt::Key_G);
    EXPECT_EQ(v->Cmp(4)->text(), QStringLiteral("Gasto"));
    EXPECT_EQ(v->LsCmp()->currentItem()->text(), QStringLiteral("Gasto"));
    Tecla(Qt::Key_I);
    EXPECT_EQ(v->Cmp(4)->text(), QStringLiteral("Ingreso"));
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(v->LsCmp()->isVisible());
    EXPECT_TRUE(v->isVisible());
    ASSERT_EQ(CampoConFoco(*v), 4);
    Tecla(Qt::Key_Down);
    ASSERT_EQ(CampoConFoco(*v), 5);
    EXPECT_EQ(v->Cmp(4)->text(), QStringLiteral("Ingreso"));
    EXPECT_TRUE(v->LsCmp()->isVisible());
    Intro();
    ASSERT_EQ(CampoConFoco(*v), 6);
    EscribirEnFoco(QStringLiteral("0204"));
    EXPECT_EQ(v->Cmp(6)->text(), QStringLiteral("02/04"));
    EXPECT_TRUE(guion.mostrados().isEmpty()) << guion.textos().join(u'\n').toStdString();

    // A saved entry starts the next one on its side, the list open.
    EscribirEnFoco(QStringLiteral("1"));
    Intro();
    EscribirEnFoco(QString());
    EscribirEnFoco(QStringLiteral("121"));
    Tecla(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(CampoConFoco(*v), 4);
    EXPECT_TRUE(v->LsCmp()->isVisible());
    // The window's keys work with the list open: Ctrl+B opens the entry browse.
    bool vista = false;
    {
        AlAbrirseModal<BrwMnt> grid([&](BrwMnt& b) {
            vista = true;
            EXPECT_EQ(b.windowTitle(), QStringLiteral("Búsqueda de Movimientos"));
            QTest::keyClick(b.DbGrid(), Qt::Key_Escape);
        });
        Tecla(Qt::Key_B, Qt::ControlModifier);
    }
    EXPECT_TRUE(vista);
}

// Enter on the side and on the regime, with whatever the side's list was given first, and the
// day typed at once after them, with nothing run in between: every key reaches its field.
TEST_F(VentanaMovimientos, TrasElLadoLaFechaTecleadaDeCorridoLlegaAlDia) {
    ConConcepto();
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    struct Caso {
        QList<Qt::Key> lado; // the keys on the side, its list open
        const char* elegido;
        const char* dia;
        const char* fecha;
    };
    const Caso casos[] = {
        {{Qt::Key_Return}, "Ingreso", "0101", "01/01"},
        {{Qt::Key_Down, Qt::Key_Return}, "Gasto", "0202", "02/02"},
        {{Qt::Key_G, Qt::Key_Return}, "Gasto", "0303", "03/03"},
        {{Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}, "Ingreso", "0404", "04/04"},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "Gasto", "0505", "05/05"},
        {{Qt::Key_Escape, Qt::Key_Down}, "Ingreso", "0606", "06/06"}, // list closed: Down goes on
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dia);
        v->Cmp(4)->setText(QStringLiteral("Ingreso"));
        v->Cmp(4)->setFocus();
        ASSERT_EQ(CampoConFoco(*v), 4);
        ASSERT_TRUE(v->LsCmp()->isVisible());
        for (Qt::Key tecla : c.lado)
            Tecla(tecla);
        Tecla(Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.dia));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(v->Cmp(4)->text(), QString::fromLatin1(c.elegido));
        EXPECT_EQ(v->Cmp(5)->text(), QStringLiteral("General"));
        EXPECT_EQ(v->Cmp(6)->text(), QString::fromLatin1(c.fecha));
        EXPECT_EQ(CampoConFoco(*v), 7);
    }
    EXPECT_TRUE(guion.mostrados().isEmpty()) << guion.textos().join(u'\n').toStdString();
}

// Down on a field whose list is open goes into the list on the item after the one shown; each
// further Down moves on (the last item stays), and Enter takes the item and goes on.
TEST_F(VentanaMovimientos, AbajoEnUnaListaAbiertaMueveLaEleccionEIntroLaToma) {
    ConConcepto();
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    struct Caso {
        int campo;
        const char* mostrado;
        int bajadas;
        const char* elegido;
        int siguiente;
    };
    const Caso casos[] = {
        {4, "Ingreso", 1, "Gasto", 5},
        {4, "Gasto", 1, "Gasto", 5},
        {5, "General", 1, "Simplificado", 6},
        {5, "General", 3, "Recargo equivalencia", 6},
        {5, "Simplificado", 9, "Exento", 6},
        {22, "Resto Movimientos", 1, "Profesionales", 23},
        {54, "No", 1, "Sí", 55},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        SCOPED_TRACE(c.bajadas);
        v->Cmp(c.campo)->setText(QString::fromUtf8(c.mostrado));
        v->Cmp(c.campo)->setFocus();
        ASSERT_TRUE(v->LsCmp()->isVisible());
        for (int i = 0; i < c.bajadas; ++i)
            Tecla(Qt::Key_Down);
        ASSERT_EQ(QApplication::focusWidget(), v->LsCmp());
        ASSERT_TRUE(v->LsCmp()->currentItem());
        EXPECT_EQ(v->LsCmp()->currentItem()->text(), QString::fromUtf8(c.elegido));
        Intro();
        EXPECT_EQ(v->Cmp(c.campo)->text(), QString::fromUtf8(c.elegido));
        EXPECT_EQ(CampoConFoco(*v), c.siguiente);
    }
}

// The open list follows a regime pasted into its box as it follows a typed initial: Down goes
// into it on the item after the one the box shows (the generators' regime list does the same).
TEST_F(VentanaMovimientos, LaListaAbiertaSigueAlRegimenPegado) {
    ConConcepto();
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    QLineEdit* regimen = v->Cmp(5);
    const struct {
        const char* pegado;
        const char* mostrado;
        const char* elegido;
    } casos[] = {
        {"SIMPLIFICADO", "Simplificado", "Agricultura y pesca"},
        {"recargo EQUIVALENCIA", "Recargo equivalencia", "Exento"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pegado);
        regimen->setFocus();
        ASSERT_TRUE(v->LsCmp()->isVisible());
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pegado));
        regimen->selectAll();
        QTest::keyClick(regimen, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(regimen->text(), QString::fromUtf8(c.mostrado));
        Tecla(Qt::Key_Down);
        ASSERT_EQ(QApplication::focusWidget(), v->LsCmp());
        Intro();
        EXPECT_EQ(regimen->text(), QString::fromUtf8(c.elegido));
        EXPECT_EQ(CampoConFoco(*v), 6);
    }
}

// A concept's flag ("Sí" for income tax, "No" for the 347) emptied by a cut is no flag: Ctrl+G
// names it and stores nothing; given back its value, the entry is stored with it.
TEST_F(VentanaMovimientos, UnaMarcaVaciadaSeNombraAlGrabar) {
    ConConcepto();
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    TeclearEntrada(*v, QStringLiteral("1503"), QStringLiteral("121"));
    for (const auto& [campo, valor] : {std::pair{34, "Sí"}, std::pair{35, "No"}}) {
        SCOPED_TRACE(campo);
        QLineEdit* marca = v->Cmp(campo);
        ASSERT_EQ(marca->text(), QString::fromUtf8(valor));
        marca->setFocus();
        marca->selectAll();
        QTest::keyClick(marca, Qt::Key_X, Qt::ControlModifier);
        ASSERT_EQ(marca->text(), QString());
        guion.responder(Respuesta::Aceptar,
                        QStringLiteral("Este campo ha de tener un valor de la lista (No, Sí)."),
                        {.titulo = QStringLiteral("Información")});
        Tecla(Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(QApplication::focusWidget(), marca);
        EXPECT_TRUE(Contadores().isEmpty());
        QGuiApplication::clipboard()->setText(QString::fromUtf8(valor));
        QTest::keyClick(marca, Qt::Key_V, Qt::ControlModifier);
    }
    Tecla(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(Contadores().size(), 1);
    EXPECT_EQ(Columna(Contadores().first(), "IRPF1").toString(), QStringLiteral("Sí"));
    EXPECT_EQ(Columna(Contadores().first(), "C3471").toString(), QStringLiteral("No"));
    EXPECT_TRUE(guion.sinGuion().isEmpty()) << guion.sinGuion().join(u'\n').toStdString();
}

// A regime pasted as it is written elsewhere ("general") is the list's entry, stored by its code;
// a text that is no entry is refused as the keys are, the box keeping its regime.
TEST_F(VentanaMovimientos, RegimenPegadoEsElDeLaLista) {
    ConConcepto();
    auto v = Abrir();
    HastaNuevaEntrada(*v);
    QLineEdit* regimen = v->Cmp(5);
    const auto pegar = [&](const char* texto) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(texto));
        regimen->setFocus();
        regimen->selectAll();
        QTest::keyClick(regimen, Qt::Key_V, Qt::ControlModifier);
    };
    pegar(" general ");
    EXPECT_EQ(regimen->text(), QStringLiteral("General"));
    pegar("Generalísimo");
    EXPECT_EQ(regimen->text(), QStringLiteral("General"));
    v->Cmp(4)->setFocus();
    TeclearEntrada(*v, QStringLiteral("0105"), QStringLiteral("121"));
    Tecla(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(Contadores().size(), 1);
    EXPECT_EQ(Columna(Contadores().first(), "RegimenIva").toString(), QStringLiteral("G"));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}
