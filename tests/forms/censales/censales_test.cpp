#include "apoyo/apoyo.h"
#include "core/globales.h"
#include "forms/apoyo/impreso_construido.h"
#include "forms/engine/impreso_almacenado.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/recalculo.h"
#include "platform/db/espacio_trabajo.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

// A box as the user types it.
struct Tecleo {
    int hoja, numero;
    const char* texto;
};

// A lawyer who starts practising in January 2016 from an office at home, in Soria: registration
// in the census (036 page 1, box 111), the natural person's data and tax address (page 2A), the
// activity, epigraph 731 of the second section of the IAE, and its premises (page 4), VAT from
// the first day under the general regime (page 5), income tax by the simplified direct method
// with its instalments (page 6) and the withholdings of model 111 (page 7).
const Tecleo k036[] = {
    {1, 3, "X"},          {1, 29, "SORIA"},     {1, 34, "15"},        {1, 37, "ENERO"},
    {1, 38, "2016"},      {1, 30, "12345678Z"}, {1, 31, "PEREZ GIL, ANA"},
    {1, 32, "TITULAR"},   {2, 2, "ESPAÑOLA"},   {2, 3, "ES"},         {2, 4, "X"},
    {2, 6, "12-03-1980"}, {2, 15, "CL"},        {2, 16, "MAYOR"},     {2, 17, "NUM"},
    {2, 18, "12"},        {2, 23, "2"},         {2, 24, "B"},         {2, 26, "SORIA"},
    {2, 27, "SORIA"},     {2, 28, "42173"},     {2, 29, "SORIA"},     {2, 30, "42002"},
    {2, 32, "600111222"}, {2, 34, "ana@ejemplo.es"},
    {6, 2, "ABOGADOS"},   {6, 3, "A05"},        {6, 4, "731"},        {6, 6, "15-01-2016"},
    {6, 8, "X"},          {6, 5, "LOCAL DETERMINADO"}, {6, 74, "X"},     {6, 42, "15-01-2016"},
    {6, 16, "731"},       {6, 18, "CL"},        {6, 19, "MAYOR"},     {6, 20, "12"},
    {6, 22, "SORIA"},     {6, 23, "42002"},     {6, 24, "SORIA"},     {6, 25, "90"},
    {7, 8, "S"},          {7, 11, "N"},         {7, 14, "X"},         {7, 3, "15-01-2016"},
    {7, 20, "731"},       {7, 21, "15-01-2016"}, {7, 18, "X"},        {8, 2, "X"},
    {8, 4, "15-01-2016"}, {8, 25, "X"},         {8, 10, "15-01-2016"},
    {9, 2, "X"},          {9, 4, "15-01-2016"},
};

// The same start on the simplified return: registration and tax address (page 1), the activity,
// VAT under the general regime and income tax by the simplified direct method with its
// instalments (page 2), the premises and the signature (page 3).
const Tecleo k037[] = {
    {1, 2, "X"},          {1, 21, "CL"},        {1, 22, "MAYOR"},     {1, 24, "12"},
    {1, 32, "SORIA"},     {1, 35, "SORIA"},     {1, 36, "42002"},     {2, 2, "ABOGADOS"},
    {2, 3, "731"},        {2, 4, "X"},          {2, 6, "A05"},        {2, 8, "15-01-2016"},
    {2, 10, "X"},         {2, 13, "15-01-2016"}, {2, 15, "X"},        {2, 20, "731"},
    {2, 47, "X"},         {2, 40, "15-01-2016"}, {2, 55, "X"},        {2, 41, "731"},
    {3, 2, "VIVIENDA"},   {3, 4, "X"},          {3, 7, "15-01-2016"},
    {3, 102, "SORIA"},    {3, 103, "15"},       {3, 104, "PEREZ GIL, ANA"},
    {3, 105, "TITULAR"},  {3, 106, "ENERO"},    {3, 107, "2016"},
};

struct Guardado {
    QString tipo;
    double nume = 0;
    QString alfa;
};

} // namespace

// Each census return typed through the engine and saved: every box of the form is stored, the
// typed ones as typed (text, or the number of a day and a year), the taxpayer's NIF and name at
// the head of each page, and nothing in any other.
TEST(Censales, AltaDeUnProfesionalTecleadaYGrabada) {
    struct Caso {
        const char* modelo;
        int hojas;
        const Tecleo* tecleos;
        size_t cuantos;
    };
    const Caso casos[] = {{"036", 10, k036, std::size(k036)}, {"037", 3, k037, std::size(k037)}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        SinErrores sinErrores;
        const RegistroMapa contribuyente = ContribuyentePrueba(false);
        DirectorioPrueba dir;
        EspacioTrabajo espacio;
        BaseDatos legal = espacio.openDatabase(
            QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/_LEGAL16.MDB"), false, true,
            QStringLiteral(";pwd=") + kClaveBDPorDefecto);
        BaseDatos datos = CrearDatos(espacio, dir.ruta(QStringLiteral("RUK16.MDB")));
        ImpresoAlmacenado almacen(espacio, datos, legal);
        ASSERT_TRUE(almacen.AbrirFicheros());

        ImpresoCargado impreso;
        impreso.contexto.modelo = QString::fromLatin1(c.modelo);
        impreso.contexto.periodo = QStringLiteral("A");
        impreso.contexto.codigo = QStringLiteral("00012");
        impreso.contexto.tag = u'A' + impreso.contexto.modelo;
        impreso.contexto.contribuyente = &contribuyente;
        ASSERT_TRUE(almacen.CargarImpreso(impreso));
        ASSERT_EQ(impreso.numeroHojas(), c.hojas);
        for (size_t i = 0; i < c.cuantos; ++i) {
            const Tecleo& t = c.tecleos[i];
            // A box the user can see and reach: the spare numbers of a page are neither.
            const CampoImpreso& campo = impreso.campo(t.hoja, t.numero);
            EXPECT_GT(campo.PAncho, 0) << t.hoja << '/' << t.numero;
            EXPECT_TRUE(campo.Accesible) << t.hoja << '/' << t.numero;
            AsignarValorCampo(impreso.campo(t.hoja, t.numero), QString::fromUtf8(t.texto));
        }
        ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
        ASSERT_TRUE(almacen.OpAceptar(impreso));

        QHash<QPair<int, int>, Guardado> filas;
        int casillas = 0;
        datos.recorrerFilas(
            QStringLiteral("SELECT Hoja, IndexCampo, TipoCampo, ValorNume, ValorAlfa FROM "
                           "Liquidaciones WHERE Codigo = ? AND Modelo = ? AND Tipo = ?"),
            {QStringLiteral("E00012"), QString(QString::fromLatin1(c.modelo) + u'E'),
             QStringLiteral("A")},
            [&](const QVector<QVariant>& f) {
                filas.insert({f[0].toInt(), f[1].toInt()},
                             Guardado{f[2].toString(), f[3].toDouble(), f[4].toString()});
                return true;
            });
        for (int hoja = 1; hoja <= c.hojas; ++hoja)
            for (int slot = 0; slot < kCamposHoja && !impreso.Hojas(hoja, slot).vacio(); ++slot)
                ++casillas;
        EXPECT_EQ(filas.size(), casillas);

        QHash<QPair<int, int>, QString> tecleados;
        for (size_t i = 0; i < c.cuantos; ++i)
            tecleados.insert({c.tecleos[i].hoja, c.tecleos[i].numero},
                             QString::fromUtf8(c.tecleos[i].texto));
        for (auto f = filas.cbegin(); f != filas.cend(); ++f) {
            const auto [hoja, numero] = f.key();
            SCOPED_TRACE(QStringLiteral("hoja %1 casilla %2").arg(hoja).arg(numero).toStdString());
            const Guardado& g = f.value();
            if (tecleados.contains(f.key())) {
                const QString texto = tecleados.value(f.key());
                if (g.tipo == u"n") {
                    EXPECT_DOUBLE_EQ(g.nume, texto.toDouble());
                } else {
                    EXPECT_EQ(g.alfa, texto);
                    EXPECT_EQ(g.nume, 0);
                }
            } else if (numero == 0) {
                EXPECT_EQ(g.alfa, QStringLiteral("12345678Z"));
            } else if (numero == 1) {
                EXPECT_EQ(g.alfa, QStringLiteral("PEREZ GIL, ANA"));
            } else {
                EXPECT_TRUE(g.alfa.trimmed().isEmpty()) << g.alfa.toStdString();
                EXPECT_EQ(g.nume, 0);
            }
        }
        for (auto t = tecleados.cbegin(); t != tecleados.cend(); ++t)
            EXPECT_TRUE(filas.contains(t.key())) << t.key().first << "/" << t.key().second;

        // Loaded again, the form shows what was saved.
        ImpresoCargado otra;
        otra.contexto = impreso.contexto;
        ASSERT_TRUE(almacen.CargarImpreso(otra));
        for (size_t i = 0; i < c.cuantos; ++i) {
            const Tecleo& t = c.tecleos[i];
            const CampoImpreso& a = impreso.campo(t.hoja, t.numero);
            const CampoImpreso& b = otra.campo(t.hoja, t.numero);
            EXPECT_EQ(b.ValorAlfa, a.ValorAlfa) << t.hoja << "/" << t.numero;
            EXPECT_EQ(b.ValorNume, a.ValorNume) << t.hoja << "/" << t.numero;
        }
    }
}
