#include "apoyo/apoyo.h"
#include "forms/apoyo/impreso_construido.h"
#include "forms/engine/empaquetado_diseno.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/output/apoyo_salida.h"
#include "forms/output/autoliquidacion.h"
#include "platform/ui/dialogos_guion.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

struct CasillaAuto {
    int numero;
    double valor;
    const char* texto;
};

struct CasoAuto {
    const char* modelo;
    const char* periodo;
    int opcion;
    bool corriente;
    bool domicilia;
    QList<CasillaAuto> casillas;
    const char* tipo;
    int pago;
    const char* inicio; // what the file starts with
    const char* modeloHistorico;
    int columna;        // 0-based quarter column, -1 when nothing is recorded
    double historico;
};

// One page of boxes 1 to 100 (numbers), with the NIF as text in box 100.
void FormularioAutoliquidacion(ImpresoCargado& impreso, const QList<CasillaAuto>& casillas) {
    impreso.Reiniciar();
    for (int n = 1; n <= 100; ++n) {
        CampoImpreso c;
        c.TipoCampo = n == 100 ? u'A' : u'N';
        impreso.PonerCampo(1, n - 1, n, c);
    }
    impreso.campo(1, 100).ValorAlfa = QStringLiteral("12.345.678Z");
    for (const CasillaAuto& c : casillas) {
        impreso.campo(1, c.numero).ValorNume = c.valor;
        impreso.campo(1, c.numero).ValorAlfa = QString::fromLatin1(c.texto);
    }
    impreso.TerminarCarga();
}

// A layout of one page for a model: the NIF, the result box and the kind of payment.
QByteArray DisenoAutoliquidacion(int casillaResultado) {
    return "[Hoja 1]\r\n"
           "Nif=1,0,0,A003,A,100,,0,0,,,,14,9,\r\n"
           "Resultado=2,0,0,,N," + QByteArray::number(casillaResultado) + ",,0,0,,,,30,17,\r\n"
           "Pago=3,0,0,Pag,N,1,,0,0,,,,50,1,\r\n";
}

} // namespace

// Each model's kind of result and of payment, record head and frame, and what it records in the
// history.
TEST(Autoliquidacion, ClaseCabeceraMarcoEHistorico) {
    const CasoAuto casos[] = {
        {"130", "1", 4, false, false, {{15, 0, ""}}, " N", 0,
         "<T130020161T0000><AUX>", "130", 0, 99999},
        {"130", "4", 4, false, false, {{15, -50, ""}}, " N", 0, "<T130020164T", "130", 3, -50},
        {"130", "2", 4, false, false, {{15, -50, ""}}, " B", 0, "<T130020162T", "130", 1, -50},
        {"130", "3", 4, false, true, {{15, 80, ""}, {13, 80, ""}, {23, 0, "ES12"}}, " U", 3,
         "<T130020163T", "130", 2, 80},
        {"130", "3", 4, false, false, {{15, 80, ""}, {13, 80, ""}, {23, 0, "ES12"}}, " I", 2,
         "<T130020163T", "130", 2, 80},
        {"130", "3", 4, false, true, {{15, -80, ""}}, " B", 0, "<T130020163T", "130", 2, -80},
        // The 111's file is named 111; its result is recorded under "110", the code the models
        // window keeps for it, so that the filing notices find it.
        {"110", "1", 4, true, false, {{24, 30, ""}}, " G", 1, "<T111020161T", "110", 0, 30},
        {"115", "05", 4, false, false, {{6, 10, ""}}, " I", 1, "<T11502016050000><AUX>", "115", 1, 10},
        {"310", "1", 0, false, false, {{26, 10, ""}}, "  ", 1, "31001  ", "310", 0, 10},
        {"311", "1", 4, true, false, {{16, -5, ""}}, " V", 0, "31101 V", "311", 0, -5},
        {"370", "1", 4, false, false, {{67, 0, ""}}, "N", 0, "370N", "370", 0, 99999},
        {"371", "1", 4, false, false, {{72, 5, ""}, {76, 5, ""}}, "D", 1, "371D", "371", 0, 5},
    };
    for (const CasoAuto& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " " + c.periodo + " " + c.tipo);
        SinErrores sinErrores;
        DirectorioPrueba dir;
        const ModeloAutoliquidacion* m = BuscarModeloAutoliquidacion(QString::fromLatin1(c.modelo));
        ASSERT_NE(m, nullptr);
        const QString anyo = dir.ruta(QStringLiteral("2016/"));
        QDir().mkpath(anyo);
        QFile f(anyo + QString::fromLatin1(m->modelo) + QStringLiteral("_Pdf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(EmpaquetarDiseno(DisenoAutoliquidacion(m->casillaResultado)) + "\r\n");
        f.close();

        ImpresoCargado impreso;
        FormularioAutoliquidacion(impreso, c.casillas);
        RegistroMapa contribuyente{{QStringLiteral("CuentaCorrienteTributaria"),
                                    c.corriente ? QStringLiteral("Sí") : QStringLiteral("No")}};
        EspacioTrabajo espacio;
        EntornoTelematico e;
        e.impreso = &impreso;
        e.contribuyente = &contribuyente;
        e.codigo = QStringLiteral("A1");
        e.general = CrearGeneralHistorico(espacio, dir.ruta(QStringLiteral("GEN16.MDB")));
        e.carpetaDisenos = anyo;
        e.carpetaTrabajo = dir.ruta(QStringLiteral("trabajo/"));
        QDir().mkpath(e.carpetaTrabajo);
        PeticionTelematica p;
        p.modelo = QString::fromLatin1(c.modelo);
        p.periodo = QString::fromLatin1(c.periodo);
        p.opcion = c.opcion;
        p.domiciliaPago = c.domicilia;
        p.fichero = QStringLiteral("A1.") + p.modelo;
        p.directorio = dir.ruta(QStringLiteral("destino/"));
        QDir().mkpath(p.directorio);

        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                        {.titulo = QStringLiteral("Información")});
        const ResultadoTelematico r = PDFImprimeAutoliquidacion(p, e);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        ASSERT_TRUE(r.terminado);
        EXPECT_EQ(r.tipoResultado, QString::fromLatin1(c.tipo));
        EXPECT_EQ(r.tipoDeclaracion, c.pago);

        QFile escrito(p.directorio + p.fichero);
        ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
        const QByteArray bytes = escrito.readAll();
        EXPECT_TRUE(bytes.startsWith(c.inicio)) << bytes.left(40).toStdString();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_EQ(bytes.count('\n'), 1);
        const bool enmarcado = bytes.startsWith("<T");
        const qsizetype registro = enmarcado ? bytes.indexOf("</AUX>") + 6 : 0;
        EXPECT_EQ(bytes.size() - registro - 2 -
                      (enmarcado ? bytes.size() - bytes.lastIndexOf("</T") - 2 : 0),
                  m->longitud);
        if (enmarcado) {
            const QByteArray cabecera = "<T" + QByteArray(m->modelo) + "01000>" + QByteArray(c.tipo);
            EXPECT_EQ(bytes.mid(registro, 13), cabecera);
            EXPECT_EQ(bytes.mid(registro + m->longitud - 12, 12), "</T" + QByteArray(m->modelo) + "01000>");
        }
        EXPECT_EQ(bytes.mid(registro + 13, 9), QByteArray("12345678Z"));
        EXPECT_EQ(bytes.mid(registro + 49, 1), QByteArray::number(c.pago));

        const QList<double> h = TrimestresHistorico(e.general, QStringLiteral("A1"),
                                                    QString::fromLatin1(c.modeloHistorico));
        ASSERT_EQ(h.size(), 4);
        for (int t = 0; t < 4; ++t) EXPECT_DOUBLE_EQ(h[t], t == c.columna ? c.historico : 0) << t;
    }
}
