#include "apoyo/apoyo.h"
#include "forms/engine/escalas.h"
#include "forms/engine/impreso_almacenado.h"
#include "forms/engine/impreso_cargado.h"
#include "impreso_prueba.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/ui/dialogos_guion.h"

#include <gtest/gtest.h>

using Dialogos::Respuesta;

namespace {

struct FilaPosicion {
    const char* tipo; // period the row serves
    int hoja;
    int tab;
    int numero;
    const char* tipoCampo;
    const char* calculo;
};

// A small synthetic model "900": a name, a base, its percentage and a formula on page 1; the
// period and the fiscal year on page 2. Period "3" has rows of its own (one box).
const FilaPosicion kPosiciones[] = {
    {"1", 1, 0, 1, "A", "C=098"},
    {"1", 1, 1, 3, "N", ""},
    {"1", 1, 2, 4, "N", "D=%01003N0,2"},
    {"1", 1, 3, 5, "N", "F=+01003-01004"},
    {"1", 1, 4, 6, "F", ""},
    {"1", 2, 0, 1, "A", "D=T"},
    {"1", 2, 1, 2, "n", "D=E0"},
    {"3", 1, 0, 7, "X", ""},
};

class ImpresoAlmacenadoTest : public ::testing::Test {
protected:
    void SetUp() override {
        legal_ = CrearBaseConTablas(espacio_, dir_.ruta(QStringLiteral("_LEGAL16.MDB")),
                                    QStringLiteral("LEGAL16.sql"),
                                    {u"Posiciones"_qs, u"Ayudas"_qs, u"Escalas"_qs});
        datos_ = CrearBaseConTablas(espacio_, dir_.ruta(QStringLiteral("RUK16.MDB")),
                                    QStringLiteral("RUK16.sql"), {u"Liquidaciones"_qs});
        for (const FilaPosicion& f : kPosiciones)
            anadirPosicion(u"900E"_qs, f);
        legal_.execute(u"INSERT INTO [Ayudas] VALUES (?, ?)"_qs,
                       {u"90001003"_qs, u"Base imponible"_qs});
        legal_.execute(u"INSERT INTO [Ayudas] VALUES (?, ?)"_qs,
                       {u"90001004"_qs, u"1 - Uno\r\n2 - Dos"_qs});
        legal_.execute(u"INSERT INTO [Ayudas] VALUES (?, ?)"_qs, {u"90001005"_qs, u"   "_qs});
        almacen_ = std::make_unique<ImpresoAlmacenado>(espacio_, datos_, legal_);
        ASSERT_TRUE(almacen_->AbrirFicheros());
        contexto(impreso_, u"1"_qs);
    }

    void anadirPosicion(const QString& modelo, const FilaPosicion& f) {
        legal_.execute(u"INSERT INTO [Posiciones] (Modelo, Tipo, Hoja, TabCampo, IndexCampo, "
                       "TipoCampo, NumCar, Accesible, PCurrX, PCurrY, PAncho, PAlto, Calculo) "
                       "VALUES (?, ?, ?, ?, ?, ?, 30, True, 100, 200, 300, 240, ?)"_qs,
                       {modelo, QString::fromLatin1(f.tipo), f.hoja, f.tab, f.numero,
                        QString::fromLatin1(f.tipoCampo),
                        *f.calculo ? QVariant(QString::fromLatin1(f.calculo)) : QVariant()});
    }

    void contexto(ImpresoCargado& impreso, const QString& periodo,
                  const QString& codigo = u"00012"_qs) {
        impreso.contexto.modelo = u"900"_qs;
        impreso.contexto.periodo = periodo;
        impreso.contexto.codigo = codigo;
        impreso.contexto.tag = u"T900"_qs;
        impreso.contexto.contribuyente = &contribuyente_;
    }

    // Rows of the stored forms: "Codigo|Modelo|Tipo|Hoja|IndexCampo|TipoCampo|ValorNume|ValorAlfa".
    QStringList filasGuardadas() {
        Recordset rs = datos_.openRecordset(
            u"Select * from [Liquidaciones] order by Codigo, Modelo, Tipo, Hoja, IndexCampo"_qs);
        QStringList filas;
        while (!rs.eof()) {
            QStringList f;
            for (int i = 0; i < rs.fieldCount(); ++i)
                f << rs.value(i).toString();
            filas << f.join(u'|');
            rs.moveNext();
        }
        return filas;
    }

    void guardarFila(const QString& codigo, const QString& tipo, int hoja, int numero, double nume,
                     const QString& alfa = QString(), const QString& tipoCampo = u"N"_qs) {
        datos_.execute(u"INSERT INTO [Liquidaciones] VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_qs,
                       {codigo, u"900E"_qs, tipo, hoja, numero, tipoCampo, nume,
                        alfa.isEmpty() ? QVariant() : QVariant(alfa)});
    }

    DirectorioPrueba dir_;
    EspacioTrabajo espacio_;
    BaseDatos legal_;
    BaseDatos datos_;
    std::unique_ptr<ImpresoAlmacenado> almacen_;
    RegistroMapa contribuyente_{{u"Nombre"_qs, u"ANA"_qs},
                                {u"Apellido1"_qs, u"PEÑA"_qs},
                                {u"Apellido2"_qs, u"RUIZ"_qs},
                                {u"IvaMensual"_qs, u"No"_qs}};
    ImpresoCargado impreso_;
    Dialogos::Guion guion_;
};

} // namespace

// A form never stored starts from its definitions: the layout, the maps, the help texts (a blank
// one counts as none) and the initial values; computed boxes stay at 0 until recalculated.
TEST_F(ImpresoAlmacenadoTest, CargaSinValoresDesdeLasDefiniciones) {
    ASSERT_TRUE(almacen_->CargarImpreso(impreso_));
    ASSERT_EQ(impreso_.numeroHojas(), 2);
    EXPECT_EQ(impreso_.campo(1, 1).ValorAlfa, u"PEÑA RUIZ, ANA");
    EXPECT_EQ(impreso_.campo(2, 1).ValorAlfa, u"1");
    EXPECT_EQ(impreso_.campo(2, 2).ValorNume, 2016);
    EXPECT_EQ(impreso_.campo(1, 5).ValorNume, 0);
    EXPECT_EQ(impreso_.IndexCampos(1, 5), 3);
    EXPECT_EQ(impreso_.IndexPorTab(1, 3), 5);
    EXPECT_EQ(impreso_.IndexCampos(1, 150), 0) << "a box number no box sets maps to slot 0";
    EXPECT_TRUE(impreso_.Hojas(1, 5).vacio());

    const CampoImpreso& base = impreso_.campo(1, 3);
    EXPECT_EQ(base.TipoCampo, u'N');
    EXPECT_TRUE(base.Accesible);
    EXPECT_EQ(base.PCurrY, 200);
    EXPECT_EQ(impreso_.AyudasCampos(base.IndiceAyuda), u"Base imponible");
    EXPECT_EQ(impreso_.AyudasCampos(impreso_.campo(1, 4).IndiceAyuda), u"1 - Uno\r\n2 - Dos");
    EXPECT_EQ(impreso_.campo(1, 5).IndiceAyuda, -1);
    EXPECT_EQ(impreso_.numeroAyudas(), 2);
    EXPECT_EQ(impreso_.Calculos(impreso_.campo(1, 5).IndiceCalculo), u"F=+01003-01004");
    EXPECT_EQ(impreso_.campo(1, 3).IndiceCalculo, -1);
    EXPECT_TRUE(guion_.agotado());
}

// Saved and loaded again, every box keeps its value and type; every box is written, empty ones
// included, and loading takes both stored fields whatever the box's type.
TEST_F(ImpresoAlmacenadoTest, GuardarYCargarConservaValores) {
    ASSERT_TRUE(almacen_->CargarImpreso(impreso_));
    impreso_.campo(1, 1).ValorAlfa = u"ÑANDÚ, S.L. 'comillas'"_qs;
    impreso_.campo(1, 3).ValorNume = -1234.5678;
    impreso_.campo(1, 4).ValorAlfa = u"F"_qs;
    impreso_.campo(1, 4).ValorNume = 0.1;
    impreso_.campo(1, 6).ValorAlfa = u"31-12-2016"_qs;
    impreso_.campo(2, 2).ValorNume = 0;
    ASSERT_TRUE(almacen_->OpAceptar(impreso_));
    EXPECT_EQ(filasGuardadas().size(), 7);

    ImpresoCargado otro;
    contexto(otro, u"1"_qs);
    ASSERT_TRUE(almacen_->CargarImpreso(otro));
    for (int hoja = 1; hoja <= 2; ++hoja) {
        for (int slot = 0; !impreso_.Hojas(hoja, slot).vacio(); ++slot) {
            SCOPED_TRACE(QStringLiteral("hoja %1 slot %2").arg(hoja).arg(slot).toStdString());
            const CampoImpreso& a = impreso_.Hojas(hoja, slot);
            const CampoImpreso& b = otro.Hojas(hoja, slot);
            EXPECT_EQ(a.TipoCampo, b.TipoCampo);
            EXPECT_EQ(a.ValorNume, b.ValorNume);
            EXPECT_EQ(a.ValorAlfa, b.ValorAlfa);
        }
    }
    EXPECT_EQ(otro.campo(2, 2).ValorNume, 0) << "a stored 0 is not replaced by the default";
    EXPECT_EQ(filasGuardadas().first(), u"E00012|900E|1|1|1|A|0|ÑANDÚ, S.L. 'comillas'");
}

// The next save drops a stored value whose box is no longer defined, and touches no other form:
// not another code (one holding a quote included), period or model.
TEST_F(ImpresoAlmacenadoTest, GuardarReescribeSoloSuFormulario) {
    guardarFila(u"E00012"_qs, u"1"_qs, 1, 99, 5);
    guardarFila(u"E00012"_qs, u"2"_qs, 1, 3, 6);
    guardarFila(u"E0001"_qs, u"1"_qs, 1, 3, 7);
    datos_.execute(
        u"INSERT INTO [Liquidaciones] VALUES ('E00012', '901E', '1', 1, 3, 'N', 8, Null)"_qs);
    contexto(impreso_, u"1"_qs, u"0'1"_qs);
    guardarFila(u"E0'1"_qs, u"1"_qs, 1, 3, 9);
    ASSERT_TRUE(almacen_->CargarImpreso(impreso_));
    EXPECT_EQ(impreso_.campo(1, 3).ValorNume, 9);
    ASSERT_TRUE(almacen_->OpAceptar(impreso_));
    EXPECT_EQ(filasGuardadas().filter(u"E0'1|"_qs).size(), 7);

    contexto(impreso_, u"1"_qs);
    ASSERT_TRUE(almacen_->CargarImpreso(impreso_));
    ASSERT_TRUE(almacen_->OpAceptar(impreso_));
    const QStringList filas = filasGuardadas();
    EXPECT_FALSE(filas.contains(u"E00012|900E|1|1|99|N|5|"_qs));
    EXPECT_TRUE(filas.contains(u"E00012|900E|2|1|3|N|6|"_qs));
    EXPECT_TRUE(filas.contains(u"E0001|900E|1|1|3|N|7|"_qs));
    EXPECT_TRUE(filas.contains(u"E00012|901E|1|1|3|N|8|"_qs));
    EXPECT_EQ(filas.filter(u"E0'1|"_qs).size(), 7);
}

// A save that fails half way is reported and undone: the stored form stays as it was. Loading
// a form clears the Ceuta and Melilla flag that an import of another form left.
TEST_F(ImpresoAlmacenadoTest, GuardarFallidoNoCambiaNada) {
    guardarFila(u"E00012"_qs, u"1"_qs, 1, 3, 100);
    impreso_.ActividadCeutaMelilla = 1;
    ASSERT_TRUE(almacen_->CargarImpreso(impreso_));
    EXPECT_EQ(impreso_.ActividadCeutaMelilla, 0);
    const QStringList antes = filasGuardadas();
    impreso_.campo(1, 3).ValorNume = 5;
    impreso_.campo(2, 1).ValorAlfa = QString(300, u'x');
    InformadorGrabado informador;
    EXPECT_FALSE(almacen_->OpAceptar(impreso_));
    ASSERT_EQ(informador.informes().size(), 1);
    EXPECT_EQ(informador.informes()[0].procedimiento, u"OpAceptar()");
    EXPECT_EQ(informador.informes()[0].contexto, u"Liquidaciones");
    EXPECT_EQ(filasGuardadas(), antes);
    EXPECT_EQ(espacio_.transactionLevel(), 0);
}

// A period without rows of its own loads those of period "1", but its values are read and written
// under the chosen period; a period with its own rows uses them.
TEST_F(ImpresoAlmacenadoTest, PeriodoSinDefinicionesUsaLasDelPrimero) {
    guardarFila(u"E00012"_qs, u"1"_qs, 1, 3, 100);
    guardarFila(u"E00012"_qs, u"2"_qs, 1, 3, 200);
    contexto(impreso_, u"2"_qs);
    ASSERT_TRUE(almacen_->CargarImpreso(impreso_));
    EXPECT_EQ(impreso_.numeroHojas(), 2);
    EXPECT_EQ(impreso_.campo(1, 3).ValorNume, 200);
    EXPECT_EQ(impreso_.campo(2, 1).ValorAlfa, u"2");
    ASSERT_TRUE(almacen_->OpAceptar(impreso_));
    EXPECT_EQ(filasGuardadas().filter(u"|900E|2|"_qs).size(), 7);

    contexto(impreso_, u"3"_qs);
    ASSERT_TRUE(almacen_->CargarImpreso(impreso_));
    EXPECT_EQ(impreso_.numeroHojas(), 1);
    EXPECT_EQ(impreso_.Hojas(1, 0).TipoCampo, u'X');
    EXPECT_TRUE(guion_.agotado());
}

// Model 349 for the year takes the definitions of period "1".
TEST_F(ImpresoAlmacenadoTest, Modelo349AnualUsaElPeriodoUno) {
    anadirPosicion(u"349E"_qs, {"1", 1, 0, 1, "A", "D=T"});
    impreso_.contexto.modelo = u"349"_qs;
    impreso_.contexto.periodo = u"A"_qs;
    ASSERT_TRUE(almacen_->CargarImpreso(impreso_));
    EXPECT_EQ(impreso_.campo(1, 1).ValorAlfa, u"0A") << "IvaMensual \"No\" at load";
}

// The previous period counts as filed when its stored page 1 holds a value below 0 or above 21;
// otherwise the user is asked, and No stops the load. First periods and the year never ask.
TEST_F(ImpresoAlmacenadoTest, PreguntaPorElPeriodoAnterior) {
    struct Caso {
        const char* periodo;
        const char* anterior; // stored period with a page-1 value
        double valor;
        bool pregunta;
    };
    const Caso casos[] = {
        {"2", nullptr, 0, true},  {"2", "1", 21, true},      {"2", "1", 21.01, false},
        {"2", "1", -0.01, false}, {"05", "04", 0, true},     {"05", "04", 500, false},
        {"1", nullptr, 0, false}, {"01", nullptr, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.periodo);
        datos_.execute(u"Delete * from [Liquidaciones]"_qs);
        if (c.anterior) guardarFila(u"E00012"_qs, QString::fromLatin1(c.anterior), 1, 3, c.valor);
        for (const Respuesta r : {Respuesta::No, Respuesta::Si}) {
            Dialogos::Guion guion;
            if (c.pregunta)
                guion.responder(r, u"La declaración del periodo anterior no esta realizada, desea continuar."_qs);
            contexto(impreso_, QString::fromLatin1(c.periodo));
            EXPECT_EQ(almacen_->CargarImpreso(impreso_), !c.pregunta || r == Respuesta::Si);
            EXPECT_TRUE(guion.agotado());
            if (!c.pregunta) break;
        }
    }
}

// Failures of the load: no definitions at all, a numeric box whose default is not a number, a
// page out of range.
TEST_F(ImpresoAlmacenadoTest, CargaFallida) {
    impreso_.contexto.modelo = u"901"_qs;
    EXPECT_FALSE(almacen_->CargarImpreso(impreso_));
    EXPECT_TRUE(guion_.textos().contains(u"No hay posiciones para el modelo 901E"_qs));

    InformadorGrabado informador;
    anadirPosicion(u"902E"_qs, {"1", 1, 0, 1, "N", "D=abc"});
    impreso_.contexto.modelo = u"902"_qs;
    EXPECT_FALSE(almacen_->CargarImpreso(impreso_));
    // A page beyond the 61 a form may have.
    anadirPosicion(u"904E"_qs, {"1", 62, 0, 1, "N", ""});
    impreso_.contexto.modelo = u"904"_qs;
    EXPECT_FALSE(almacen_->CargarImpreso(impreso_));
    ASSERT_EQ(informador.informes().size(), 2);
    for (const auto& informe : informador.informes()) {
        EXPECT_EQ(informe.procedimiento, u"CargarImpreso%()");
        EXPECT_EQ(informe.contexto, u"Posiciones");
    }
    EXPECT_EQ(informador.informes()[1].numero, 9);

    // A "C" box whose datum is not a number starts at 0 instead.
    anadirPosicion(u"903E"_qs, {"1", 1, 0, 1, "N", "C=Nombre"});
    impreso_.contexto.modelo = u"903"_qs;
    EXPECT_TRUE(almacen_->CargarImpreso(impreso_));
    EXPECT_EQ(impreso_.campo(1, 1).ValorNume, 0);
}

// A page without stored rows takes its initial values even when another page is stored.
TEST_F(ImpresoAlmacenadoTest, PaginaSinFilasTomaValoresIniciales) {
    guardarFila(u"E00012"_qs, u"1"_qs, 1, 1, 0, u"GUARDADO"_qs, u"A"_qs);
    ASSERT_TRUE(almacen_->CargarImpreso(impreso_));
    EXPECT_EQ(impreso_.campo(1, 1).ValorAlfa, u"GUARDADO");
    EXPECT_EQ(impreso_.campo(1, 6).ValorAlfa, u"") << "page 1 is stored: no default there";
    EXPECT_EQ(impreso_.campo(2, 1).ValorAlfa, u"1");
}

// Deleting asks "modelo" for a yearly form and "trimestre" for any other; No keeps the rows.
TEST_F(ImpresoAlmacenadoTest, EliminarPreguntaYBorraSoloSuFormulario) {
    guardarFila(u"E00012"_qs, u"A"_qs, 1, 3, 1);
    guardarFila(u"E00012"_qs, u"05"_qs, 1, 3, 2);
    guardarFila(u"E00013"_qs, u"05"_qs, 1, 3, 3);
    contexto(impreso_, u"A"_qs);
    guion_.responder(Respuesta::No, u"¿Eliminar los datos de este modelo?"_qs);
    EXPECT_FALSE(almacen_->OpEliminar(impreso_.contexto));
    EXPECT_EQ(filasGuardadas().size(), 3);

    contexto(impreso_, u"05"_qs);
    guion_.responder(Respuesta::Si, u"¿Eliminar los datos de este trimestre?"_qs);
    EXPECT_TRUE(almacen_->OpEliminar(impreso_.contexto));
    EXPECT_EQ(filasGuardadas(),
              (QStringList{u"E00012|900E|A|1|3|N|1|"_qs, u"E00013|900E|05|1|3|N|3|"_qs}));
    EXPECT_TRUE(guion_.agotado());
}

// The scale of a model in Indice order, a Null column as 0; a model without rows has one row of
// zeros.
TEST_F(ImpresoAlmacenadoTest, CargarEscala) {
    legal_.execute(u"INSERT INTO [Escalas] VALUES ('214E', 2, 1000, 100, Null)"_qs);
    legal_.execute(u"INSERT INTO [Escalas] VALUES ('214E', 1, 0, 0, 19)"_qs);
    legal_.execute(u"INSERT INTO [Escalas] VALUES ('215E', 1, 5, 5, 5)"_qs);
    EscalaGra escala;
    ASSERT_TRUE(EscalaGraCargar(legal_, escala, u"214E"_qs));
    ASSERT_EQ(escala.tramos.size(), 2u);
    EXPECT_EQ(escala.tramos[0].Porcentaje, Importe::desdeEntero(19));
    EXPECT_EQ(escala.tramos[1].Base, Importe::desdeEntero(1000));
    EXPECT_EQ(escala.tramos[1].Porcentaje, Importe());

    ASSERT_TRUE(EscalaGraCargar(legal_, escala, u"2'4E"_qs));
    ASSERT_EQ(escala.tramos.size(), 1u);
    EXPECT_EQ(escala.tramos[0].Base, Importe());
}
