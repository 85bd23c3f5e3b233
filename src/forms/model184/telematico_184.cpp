#include "forms/model184/telematico_184.h"

#include "core/bases_datos.h"
#include "core/tratar_error.h"
#include "forms/import/casillas_importacion.h"
#include "forms/model184/textos_184.h"
#include "forms/output/fichero_telematico.h"
#include "platform/report/fila.h"
#include "platform/text/texto_telematico.h"

#include <QFile>
#include <algorithm>

namespace {

using F = FormaCampo184;

// The declarant record (type 1).
constexpr CampoRegistro184 kDeclarante[] = {
    {1, 4, F::Constante, 0, "1184"},
    {5, 4, F::Constante, 0, "2016"},
    {9, 9, F::Ceros, 0, ""},     // NIF of the entity
    {18, 40, F::Texto, 0, ""},   // name
    {58, 1, F::Constante, 0, "T"},
    {59, 9, F::Ceros, 0, ""},    // telephone
    {68, 40, F::Texto, 0, ""},   // contact person
    {108, 13, F::Constante, 0, "1840000000000"},
    {121, 1, F::Texto, 0, ""},   // "C" complementary
    {122, 1, F::Texto, 0, ""},   // "S" substitutive
    {123, 13, F::Cifras, 0, ""}, // previous declaration
    {136, 9, F::Cifras, 0, ""},  // member records
    {145, 1, F::Cifras, 0, ""},  // type of entity in Spain
    {146, 1, F::Cifras, 0, ""},  // main activity
    {147, 1, F::Cifras, 0, ""},  // type of entity abroad
    {148, 1, F::Texto, 0, ""},   // object
    {149, 2, F::Texto, 0, ""},   // country
    {151, 5, F::Importe, 2, ""}, // income attributable to residents, %
    {156, 1, F::Texto, 0, ""},   // company-tax regime
    {157, 15, F::Importe, 2, ""},// net turnover
    {172, 9, F::Texto, 0, ""},   // representative's NIF
    {181, 40, F::Texto, 0, ""},  // representative's name
    {221, 280, F::Constante, 0, ""},
};

// The entity record (type 2, "E"), every field with its default.
constexpr CampoRegistro184 kEntidad[] = {
    {1, 4, F::Constante, 0, "2184"},
    {5, 4, F::Constante, 0, "2016"},
    {9, 9, F::Ceros, 0, ""},
    {18, 9, F::Ceros, 0, ""},
    {27, 9, F::Constante, 0, ""},
    {36, 40, F::Texto, 0, ""},
    {76, 1, F::Constante, 0, "E"},
    {77, 1, F::Texto, 0, ""},  // key
    {78, 2, F::Texto, 0, ""},  // subkey
    {80, 2, F::Texto, 0, ""},  // country or code
    {82, 1, F::Texto, 0, "0"},
    {83, 1, F::Texto, 0, "0"},
    {84, 4, F::Ceros, 0, "0000"},
    {88, 9, F::Texto, 0, ""},
    {97, 20, F::Texto, 0, ""},
    {117, 8, F::Texto, 0, "00000000"},
    {125, 13, F::Importe, 2, "0000000000000"},
    {138, 13, F::Importe, 2, "0000000000000"},
    {151, 14, F::ImporteSigno, 2, " 0000000000000"},
    {165, 12, F::Importe, 2, "000000000000"},
    {177, 14, F::ImporteSigno, 2, " 0000000000000"},
    {191, 5, F::Importe, 2, "00000"},
    {196, 12, F::ImporteSigno, 2, " 00000000000"},
    {208, 13, F::Importe, 2, "0000000000000"},
    {221, 12, F::Importe, 2, "000000000000"},
    {233, 12, F::Importe, 2, "000000000000"},
    {245, 1, F::Texto, 0, "0"},
    {246, 20, F::Texto, 0, ""},
    {266, 12, F::Importe, 2, "000000000000"},
    {278, 12, F::Importe, 2, "000000000000"},
    {290, 12, F::Importe, 2, "000000000000"},
    {302, 12, F::Importe, 2, "000000000000"},
    {314, 1, F::Texto, 0, ""},
    {315, 186, F::Constante, 0, ""},
};

// The member record (type 2, "S").
constexpr CampoRegistro184 kSocio[] = {
    {1, 4, F::Constante, 0, "2184"},
    {5, 4, F::Constante, 0, "2016"},
    {9, 9, F::Ceros, 0, ""},
    {18, 9, F::Derecha, 0, ""},   // member's NIF
    {27, 9, F::Derecha, 0, ""},   // representative's NIF
    {36, 40, F::Texto, 0, ""},    // name
    {76, 1, F::Constante, 0, "S"},
    {77, 2, F::Cifras, 0, ""},    // province
    {79, 2, F::Texto, 0, ""},     // country
    {81, 1, F::Cifras, 0, ""},    // participant type
    {82, 1, F::Texto, 0, ""},     // member on 31 December
    {83, 3, F::Cifras, 0, ""},    // days
    {86, 7, F::Importe, 4, ""},   // participation %
    {93, 1, F::Texto, 0, ""},     // key
    {94, 2, F::Texto, 0, ""},     // subkey
    {96, 13, F::ImporteSigno, 2, ""},
    {109, 11, F::Importe, 2, "00000000000"},
    {120, 40, F::Texto, 0, ""},   // address
    {160, 12, F::Importe, 2, ""}, // hard-to-justify expenses
    {172, 1, F::Texto, 0, "0"},
    {173, 1, F::Texto, 0, "0"},
    {174, 20, F::Texto, 0, ""},
    {194, 1, F::Texto, 0, ""},
    {195, 5, F::Importe, 2, "00000"},
    {200, 301, F::Constante, 0, ""},
};

// One record being filled: every field at its default, then the values put field by field.
class RegistroFijo184 {
public:
    RegistroFijo184(std::span<const CampoRegistro184> campos, QStringList& errores, QString donde)
        : campos_(campos), errores_(errores), donde_(std::move(donde)), texto_(Defectos(campos)) {}

    // A value into the field that starts at the position; casilla names the box it came from.
    // A number typed after a prefix the file puts in front of it is quoted as typed.
    void poner(int posicion, const QVariant& valor, int casilla = -1, const QString& prefijo = QString()) {
        const CampoRegistro184& c = campo(posicion);
        switch (c.forma) {
        case F::Constante:
            return;
        case F::Texto:
            escribir(c, valor.toString().left(c.longitud).leftJustified(c.longitud, u' '));
            return;
        case F::Cifras:
        case F::Ceros:
        case F::Derecha: {
            const QString tecleado = valor.toString().trimmed();
            const QString t = prefijo + tecleado;
            if (t.size() > c.longitud) return fallo(casilla, QStringLiteral("no cabe en el fichero"));
            if (c.forma == F::Cifras) {
                const std::optional<QString> cifras = CifrasRegistro(t, c.longitud);
                if (!cifras)
                    return fallo(casilla, QStringLiteral("«%1» no es un número: el campo admite sólo "
                                                         "cifras")
                                              .arg(tecleado));
                return escribir(c, *cifras);
            }
            escribir(c, t.rightJustified(c.longitud, c.forma == F::Ceros ? u'0' : u' '));
            return;
        }
        case F::Importe:
        case F::ImporteSigno: {
            const ImporteFichero184 i = FormatoImporte184(Informes::ImporteDeValor(valor),
                                                          c.forma == F::ImporteSigno, c.longitud,
                                                          c.decimales);
            if (i.fallo == ImporteFichero184::Fallo::Ancho)
                return fallo(casilla, QStringLiteral("el importe no cabe en el fichero"));
            if (i.fallo == ImporteFichero184::Fallo::Negativo)
                return fallo(casilla, QStringLiteral("el fichero no admite un importe negativo"));
            escribir(c, i.texto);
            return;
        }
        }
    }

    // A column of the row into the field, the box named from the dictionary.
    void columna(int posicion, const Fila184& fila, int hoja, const char* nombre) {
        const Casilla184* c = CasillaDeColumna184(hoja, QString::fromLatin1(nombre));
        poner(posicion, fila.valor(QString::fromLatin1(nombre)), c ? c->casilla : -1);
    }

    void fallo(int casilla, const QString& motivo) {
        const QString linea = QStringLiteral("Casilla %1%2: %3.").arg(casilla).arg(donde_, motivo);
        if (!errores_.contains(linea)) errores_.append(linea);
    }

    QString texto() const { return NormalizarRegistro184(texto_); }

private:
    // The record with every field at its default, made once per record type.
    static QString Defectos(std::span<const CampoRegistro184> campos) {
        static QHash<const CampoRegistro184*, QString> hechos;
        auto it = hechos.constFind(campos.data());
        if (it != hechos.cend()) return *it;
        QString t(500, u' ');
        for (const CampoRegistro184& c : campos)
            t.replace(c.posicion - 1, c.longitud, QString::fromLatin1(c.defecto).leftJustified(c.longitud, u' '));
        hechos.insert(campos.data(), t);
        return t;
    }
    const CampoRegistro184& campo(int posicion) const {
        for (const CampoRegistro184& c : campos_)
            if (c.posicion == posicion) return c;
        throw std::logic_error("no field starts there");
    }
    void escribir(const CampoRegistro184& c, const QString& valor) {
        texto_.replace(c.posicion - 1, c.longitud, valor);
    }

    std::span<const CampoRegistro184> campos_;
    QStringList& errores_;
    QString donde_;
    QString texto_;
};

bool Distinto(const Fila184& f, std::initializer_list<const char*> columnas) {
    for (const char* c : columnas)
        if (!f.importe(QString::fromLatin1(c)).esCero()) return true;
    return false;
}

QString Recortado(const Fila184& f, const char* columna) {
    return f.texto(QString::fromLatin1(columna)).trimmed();
}

QString PrimerCaracter(const Fila184& f, const char* columna) {
    const QString t = Recortado(f, columna);
    return t.isEmpty() ? QStringLiteral(" ") : t.left(1);
}

class Constructor184 {
public:
    explicit Constructor184(Fichero184& r) : r_(r) {}

    bool declarante(const Fila184& c) {
        nif_ = Recortado(c, "Nif");
        nombre_ = c.texto(QStringLiteral("Nombre"));
        RegistroFijo184 d(kDeclarante, r_.errores, QString());
        if (nif_.isEmpty()) d.fallo(0, QStringLiteral("falta el NIF de la entidad"));
        if (nombre_.trimmed().isEmpty()) d.fallo(2, QStringLiteral("falta el nombre de la entidad"));
        d.columna(9, c, 0, "Nif");
        d.columna(18, c, 0, "Nombre");
        // The telephone as every file writes one: its digits, or the box is named.
        if (const TelefonoFichero t = FormatoTelefonoFichero(c.texto(QStringLiteral("Telefono")));
            t.fallo.isEmpty())
            d.poner(59, t.texto);
        else
            d.fallo(CasillaDeColumna184(0, QStringLiteral("Telefono"))->casilla,
                    QStringLiteral("el teléfono ") + t.fallo);
        d.poner(68, c.texto(QStringLiteral("PersonaContacto")).left(40));
        marcasYDeclaracionAnterior(c, d);
        d.columna(145, c, 0, "TipoEntidad");
        d.columna(146, c, 0, "Actividad");
        d.columna(147, c, 0, "TipoEntidadEx");
        d.poner(148, Recortado(c, "Objeto").left(1));
        d.columna(149, c, 0, "ClavePais");
        d.columna(151, c, 0, "PorRentaAtribuible");
        d.poner(156, Recortado(c, "TributacionSoc").left(1));
        d.columna(157, c, 0, "ImporteNeto");
        d.columna(172, c, 0, "NifR");
        d.columna(181, c, 0, "NombreR");
        // The entity's and its representative's NIF, when Spanish, with their control character.
        for (const char* columna : {"Nif", "NifR"})
            if (const QString mal = ControlNifErroneo(Recortado(c, columna)); !mal.isEmpty())
                d.fallo(CasillaDeColumna184(0, QString::fromLatin1(columna))->casilla, mal);
        declarante_ = std::make_unique<RegistroFijo184>(d);
        r_.registros.append(QString()); // its place; written last, with the count
        return true;
    }

    void terminarDeclarante() {
        declarante_->poner(136, QString::number(r_.registrosSocio));
        r_.registros[0] = declarante_->texto();
    }

    void rentasI(const Fila184& f, int n) {
        const QString donde = QStringLiteral(" de Rentas (I), registro %1").arg(n);
        auto reg = [&](const char* clave, const char* subclave) { return entidad(donde, clave, subclave); };
        auto emitir = [&](const RegistroFijo184& e) { r_.registros.append(e.texto()); };
        auto inmueble = [&](RegistroFijo184& e) {
            e.poner(245, PrimerCaracter(f, "C_058"));
            e.columna(246, f, 1, "C_059");
        };
        // An income line: gross income, expenses and net income, and the country when abroad;
        // written when it has income or expenses.
        auto rendimiento = [&](const char* clave, const char* subclave, const char* pais,
                               const char* ingresos, const char* gastos, const char* renta,
                               bool conInmueble) {
            if (!Distinto(f, {ingresos, gastos})) return;
            RegistroFijo184 e = reg(clave, subclave);
            if (pais) e.columna(80, f, 1, pais);
            e.columna(151, f, 1, ingresos);
            e.columna(165, f, 1, gastos);
            e.columna(177, f, 1, renta);
            if (conInmueble) inmueble(e);
            emitir(e);
        };
        rendimiento("A", "01", nullptr, "A_026", "A_027", "A_161", false);
        rendimiento("A", "02", "A_028", "A_029", "A_030", "A_162", false);
        rendimiento("A", "02", "A_031", "A_032", "A_033", "A_163", false);
        if (Distinto(f, {"A_035"})) {
            RegistroFijo184 e = reg("A", "03");
            e.columna(191, f, 1, "A_034");
            e.columna(196, f, 1, "A_035");
            emitir(e);
        }
        for (auto [pais, nif, nombre, importe] :
             {std::array{"B_039", "B_036", "B_037", "B_038"}, std::array{"B_043", "B_040", "B_041", "B_042"}}) {
            if (!Distinto(f, {importe})) continue;
            RegistroFijo184 e = reg("B", "  ");
            e.columna(80, f, 1, pais);
            e.columna(88, f, 1, nif);
            e.columna(97, f, 1, nombre);
            e.columna(151, f, 1, importe);
            emitir(e);
        }
        rendimiento("C", "01", nullptr, "C_044", "C_045", "C_164", true);
        rendimiento("C", "02", "C_046", "C_047", "C_048", "C_165", true);
        rendimiento("C", "02", "C_049", "C_050", "C_051", "C_166", true);
        for (auto [porcentaje, importe] : {std::array{"C_052", "C_053"}, std::array{"C_054", "C_055"},
                                           std::array{"C_056", "C_057"}}) {
            if (!Distinto(f, {importe})) continue;
            RegistroFijo184 e = reg("C", "03");
            e.columna(191, f, 1, porcentaje);
            e.columna(196, f, 1, importe);
            inmueble(e);
            emitir(e);
        }
        actividad(f, donde, {"D1_060", "D1_061", "D1_062", "D1_063", "D1_064", "D1_065", "D1_066",
                             "D1_067", "D1_068", "D1_069", "D1_070", "D1_071", "D1_072", "D1_073",
                             "D1_211"});
        actividad(f, donde, {"D2_074", "D2_075", "D2_076", "D2_077", "D2_078", "D2_079", "D2_080",
                             "D2_081", "D2_205", "D2_082", "D2_083", "D2_084", "D2_085", "D2_086",
                             "D2_212"});
        for (int i = 0; i < 3; ++i) {
            const int primera = 87 + 6 * i;
            auto col = [&](int k) {
                return QStringLiteral("E%1_%2").arg(i + 1).arg(primera + k, 3, 10, QLatin1Char('0'));
            };
            if (f.texto(col(0)).trimmed().isEmpty()) continue;
            RegistroFijo184 e = reg("E", "  ");
            e.poner(88, f.valor(col(0)), primera);
            e.poner(97, f.valor(col(1)), primera + 1);
            const QDate fecha = f.valor(col(2)).toDate();
            if (fecha.isValid())
                e.poner(117, fecha.toString(QStringLiteral("yyyyMMdd")), primera + 2);
            else
                e.fallo(primera + 2, QStringLiteral("falta la fecha de adquisición"));
            e.poner(125, f.valor(col(3)), primera + 3);
            e.poner(138, f.valor(col(4)), primera + 4);
            e.poner(177, f.valor(col(5)), primera + 5);
            emitir(e);
        }
    }

    void rentasII(const Fila184& f, int n) {
        const QString donde = QStringLiteral(" de Rentas (II), registro %1").arg(n);
        struct Linea {
            const char* clave;
            const char* importe;
            const char* codigo;
        };
        static constexpr Linea kFG[] = {
            {"F01", "F_105", nullptr}, {"F02", "F_106", nullptr}, {"F03", "F_108", "F_107"},
            {"F03", "F_111", "F_110"}, {"F04", "F_109", "F_107"}, {"F04", "F_112", "F_110"},
            {"G01", "G_113", nullptr}, {"G02", "G_114", nullptr}, {"G03", "G_116", "G_115"},
            {"G03", "G_119", "G_118"}, {"G04", "G_117", "G_115"}, {"G04", "G_120", "G_118"},
            {"G05", "G_121", nullptr}, {"G06", "G_123", "G_122"}, {"G06", "G_125", "G_124"},
            {"G07", "G_126", nullptr}, {"G08", "G_128", "G_127"}, {"G08", "G_130", "G_129"},
        };
        auto clave = [&](const char* c) {
            return entidad(donde, QByteArray(c, 1).constData(), c + 1);
        };
        for (const Linea& l : kFG) {
            if (!Distinto(f, {l.importe})) continue;
            RegistroFijo184 e = clave(l.clave);
            if (l.codigo) e.columna(80, f, 2, l.codigo);
            e.columna(208, f, 2, l.importe);
            r_.registros.append(e.texto());
        }
        if (Distinto(f, {"H_131", "H_132", "H_133"})) {
            RegistroFijo184 e = entidad(donde, "H", "  ");
            e.columna(125, f, 2, "H_132");
            e.columna(138, f, 2, "H_133");
            e.columna(151, f, 2, "H_131");
            e.columna(177, f, 2, "H_134");
            r_.registros.append(e.texto());
        }
        static constexpr Linea kOtras[] = {
            {"K04", "K_149", nullptr}, {"K05", "K_150", nullptr}, {"K01", "K_146", nullptr},
            {"K02", "K_147", nullptr}, {"K03", "K_148", nullptr}, {"I01", "I_135", nullptr},
            {"I02", "I_136", nullptr}, {"I03", "I_137", nullptr}, {"I04", "I_138", nullptr},
            {"I05", "I_139", nullptr}, {"I06", "I_140", nullptr}, {"J01", "J_141", nullptr},
            {"J02", "J_142", nullptr}, {"J03", "J_143", nullptr}, {"J04", "J_144", nullptr},
        };
        for (const Linea& l : kOtras) {
            if (!Distinto(f, {l.importe})) continue;
            RegistroFijo184 e = clave(l.clave);
            e.columna(l.clave[0] == 'K' ? 233 : 221, f, 2, l.importe);
            r_.registros.append(e.texto());
        }
        for (auto [fuente, pais, importe] : {std::array{"L_151", "L_152", "L_153"},
                                             std::array{"L_154", "L_155", "L_156"},
                                             std::array{"L_157", "L_158", "L_159"}}) {
            if (!Distinto(f, {importe})) continue;
            RegistroFijo184 e = entidad(donde, "L", "  ");
            e.columna(78, f, 2, fuente);
            e.columna(80, f, 2, pais);
            e.columna(165, f, 2, importe);
            r_.registros.append(e.texto());
        }
    }

    void socio(const Fila184& s, int n) {
        const QString donde = QStringLiteral(" del socio %1").arg(n);
        struct Clave {
            const char* clave;
            const char* importe;
            const char* segundo;
        };
        static constexpr Clave kClaves[] = {
            {"A01", "A01_180", nullptr}, {"A02", "A02_181", "A02_182"}, {"C00", "C_183", "C_184"},
            {"D00", "D_185", "D_186"},   {"E00", "E_187", nullptr},     {"F01", "F01_188", nullptr},
            {"F02", "F02_189", nullptr}, {"G01", "G01_190", nullptr},   {"G02", "G02_191", nullptr},
            {"?01", "IJ_193", nullptr},  {"?02", "IJ_194", nullptr},    {"?03", "IJ_195", nullptr},
            {"?04", "IJ_196", nullptr},  {"?05", "IJ_197", nullptr},    {"?06", "IJ_198", nullptr},
            {"K01", "K_199", nullptr},   {"K02", "K_200", nullptr},     {"K03", "K_201", nullptr},
            {"K04", "K_202", nullptr},   {"K05", "K_203", nullptr},
        };
        QStringList sinClave;
        // A name of signs only would leave the name's field blank too.
        const bool sinNombre =
            NombreTelematico(s.texto(QStringLiteral("Id_172")), NifDeEntidad(Recortado(s, "Id_170"))).isEmpty();
        if (Recortado(s, "Id_170").isEmpty() || sinNombre) {
            RegistroFijo184 aviso(kSocio, r_.errores, donde);
            if (Recortado(s, "Id_170").isEmpty()) aviso.fallo(170, QStringLiteral("falta el NIF del socio"));
            if (sinNombre) aviso.fallo(172, QStringLiteral("faltan los apellidos y nombre del socio"));
        }
        // The partner's and the representative's NIF, when Spanish, with their control character.
        for (const auto& [casilla, columna] : {std::pair{170, "Id_170"}, std::pair{171, "Id_171"}})
            if (const QString mal = ControlNifErroneo(Recortado(s, columna)); !mal.isEmpty())
                RegistroFijo184(kSocio, r_.errores, donde).fallo(casilla, mal);
        for (const Clave& k : kClaves) {
            if (!Distinto(s, {k.importe})) continue;
            QString letra = QString::fromLatin1(k.clave, 1);
            RegistroFijo184 e(kSocio, r_.errores, donde);
            if (letra == u"?") {
                letra = Recortado(s, "IJ_192");
                if (letra != u"I" && letra != u"J")
                    e.fallo(192, QStringLiteral("la clave de las deducciones ha de ser I o J"));
            }
            e.poner(9, nif_);
            e.columna(18, s, 3, "Id_170");
            e.columna(27, s, 3, "Id_171");
            // The name as every file writes a person's or an entity's.
            e.poner(36, NombreTelematico(s.texto(QStringLiteral("Id_172")),
                                         NifDeEntidad(Recortado(s, "Id_170"))));
            e.columna(77, s, 3, "Id_174");
            e.columna(79, s, 3, "Id_175");
            e.columna(81, s, 3, "Id_176");
            e.poner(82, PrimerCaracter(s, "Id_177"));
            e.columna(83, s, 3, "Id_178");
            e.columna(86, s, 3, "Id_179");
            e.poner(93, letra);
            e.poner(94, QString::fromLatin1(k.clave + 1, 2));
            e.columna(96, s, 3, k.importe);
            if (k.segundo) e.columna(109, s, 3, k.segundo);
            e.columna(120, s, 3, "Id_173");
            e.columna(160, s, 3, "D_210");
            if (qstrcmp(k.clave, "C00") == 0) {
                if (!Recortado(s, "C_207").isEmpty()) e.columna(172, s, 3, "C_207");
                if (!Recortado(s, "C_206").isEmpty()) e.columna(173, s, 3, "C_206");
                e.columna(174, s, 3, "C_145");
                e.poner(194, PrimerCaracter(s, "C_208"));
                e.columna(195, s, 3, "C_209");
            }
            r_.registros.append(e.texto());
            ++r_.registrosSocio;
        }
    }

private:
    // Boxes 16 and 17 take their "X" or nothing, one of the two, and box 18 the number of the
    // declaration they complete or replace; without either mark, no number. What breaks that is
    // named by the boxes as the window shows them, never written otherwise than typed.
    void marcasYDeclaracionAnterior(const Fila184& c, RegistroFijo184& d) {
        const qsizetype antes = r_.errores.size();
        const bool complementaria = MarcaCasilla(c.texto(QStringLiteral("Complementaria")), u'X',
                                                 QStringLiteral("La casilla 16 «Declaración complementaria»"), r_.errores);
        const bool sustitutiva = MarcaCasilla(c.texto(QStringLiteral("Sustitutiva")), u'X',
                                              QStringLiteral("La casilla 17 «Declaración sustitutiva»"), r_.errores);
        const bool marcasLeidas = r_.errores.size() == antes;
        const QString anterior = Recortado(c, "NumDeclaAnterior");
        const QString casilla18 = QStringLiteral("La casilla 18 «Nº identificativo de la declaración anterior»");
        if (complementaria && sustitutiva)
            r_.errores.append(QStringLiteral("La casilla 17 «Declaración sustitutiva» está marcada junto a la 16 "
                                             "«Declaración complementaria»: una declaración es complementaria o "
                                             "sustitutiva, no las dos."));
        if ((complementaria || sustitutiva) && anterior.isEmpty())
            r_.errores.append(casilla18 + QStringLiteral(" está en blanco: se ha de informar en una declaración "
                                                         "complementaria o sustitutiva."));
        const bool sinMarca = marcasLeidas && !complementaria && !sustitutiva && !anterior.isEmpty();
        if (sinMarca)
            r_.errores.append(casilla18 + QStringLiteral(" tiene «%1»: sólo se informa en una declaración "
                                                         "complementaria o sustitutiva (casillas 16 y 17).")
                                              .arg(anterior));
        d.poner(121, complementaria ? QStringLiteral("C") : QString());
        d.poner(122, sustitutiva ? QStringLiteral("S") : QString());
        // The number is typed after the model's code, which the file puts in front of it.
        if (anterior.isEmpty() || sinMarca)
            d.poner(123, QString());
        else
            d.poner(123, anterior, 18, QStringLiteral("184"));
    }

    RegistroFijo184 entidad(const QString& donde, const char* clave, const char* subclave) {
        RegistroFijo184 e(kEntidad, r_.errores, donde);
        e.poner(9, nif_);
        e.poner(18, nif_);
        e.poner(36, nombre_);
        e.poner(77, QString::fromLatin1(clave));
        e.poner(78, QString::fromLatin1(subclave));
        return e;
    }

    // A block of section D: its regime key, type, epigraph, the Spanish amounts (gross income,
    // four expenses, net), the country, the foreign amounts (income, expenses, net), the yield
    // entitled to reduction and the cash-basis mark.
    void actividad(const Fila184& f, const QString& donde, const std::array<const char*, 15>& b) {
        if (Recortado(f, b[0]).isEmpty()) return;
        auto comun = [&](const char* subclave) {
            RegistroFijo184 e = entidad(donde, "D", subclave);
            e.columna(82, f, 1, b[0]);
            e.columna(83, f, 1, b[1]);
            e.columna(84, f, 1, b[2]);
            return e;
        };
        const bool pais = !Recortado(f, b[9]).isEmpty();
        // Spanish amounts beside a country go in their own record: the country's would lose them.
        if (!pais || Distinto(f, {b[3], b[4], b[5], b[6], b[7], b[8]})) {
            RegistroFijo184 e = comun("01");
            e.columna(151, f, 1, b[3]);
            Importe gastos;
            for (int k = 4; k <= 7; ++k) gastos += f.importe(QString::fromLatin1(b[k]));
            const Casilla184* primera = CasillaDeColumna184(1, QString::fromLatin1(b[4]));
            e.poner(165, QVariant::fromValue(gastos), primera ? primera->casilla : -1);
            e.columna(177, f, 1, b[8]);
            e.columna(266, f, 1, b[4]);
            e.columna(278, f, 1, b[5]);
            e.columna(290, f, 1, b[6]);
            e.columna(302, f, 1, b[7]);
            e.columna(314, f, 1, b[14]);
            r_.registros.append(e.texto());
        }
        if (pais) {
            RegistroFijo184 e = comun("02");
            e.poner(80, Recortado(f, b[9]));
            e.columna(151, f, 1, b[10]);
            e.columna(165, f, 1, b[11]);
            e.columna(177, f, 1, b[12]);
            e.columna(278, f, 1, b[2]);
            e.columna(314, f, 1, b[14]);
            r_.registros.append(e.texto());
        }
        if (Distinto(f, {b[13]})) {
            RegistroFijo184 e = comun("03");
            e.columna(196, f, 1, b[13]);
            e.poner(314, QStringLiteral(" "));
            r_.registros.append(e.texto());
        }
    }

    Fichero184& r_;
    QString nif_;
    QString nombre_;
    std::unique_ptr<RegistroFijo184> declarante_;
};

} // namespace

std::span<const CampoRegistro184> CamposDeclarante184() {
    return kDeclarante;
}
std::span<const CampoRegistro184> CamposEntidad184() {
    return kEntidad;
}
std::span<const CampoRegistro184> CamposSocio184() {
    return kSocio;
}

QString NormalizarRegistro184(QString registro) {
    registro = registro.leftJustified(500, u' ', true);
    bool primeraS = true;
    for (QChar& c : registro) {
        if (c.unicode() < 0x80) {
            if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
            else if (c == u'(' || c == u')' || c == u'$') c = u' ';
            continue;
        }
        c = c.toUpper();
        switch (c.unicode()) {
        case u'Ó': c = u'O'; break;
        case u'Í': c = u'I'; break;
        case u'Á': c = u'A'; break;
        case u'É': c = u'E'; break;
        case u'Ú': c = u'U'; break;
        case u'€': c = u' '; break;
        case u'Š':
            if (primeraS) c = u'š';
            primeraS = false;
            break;
        default: break;
        }
    }
    return registro;
}

Fichero184 Construir184(const Declaracion184& d) {
    Fichero184 r;
    if (!d.caratula) {
        r.errores.append(QStringLiteral("No existe la carátula del modelo 184 de este contribuyente."));
        return r;
    }
    Constructor184 c(r);
    c.declarante(*d.caratula);
    for (int i = 0; i < d.rentasI.size(); ++i) c.rentasI(d.rentasI[i], i + 1);
    for (int i = 0; i < d.rentasII.size(); ++i) c.rentasII(d.rentasII[i], i + 1);
    // Members by NIF, then by hard-to-justify expenses; each keeps its place on the page in the
    // messages.
    QList<int> orden;
    for (int i = 0; i < d.socios.size(); ++i) orden.append(i);
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        const int n = d.socios[a].texto(QStringLiteral("Id_170"))
                          .compare(d.socios[b].texto(QStringLiteral("Id_170")), Qt::CaseInsensitive);
        if (n != 0) return n < 0;
        return d.socios[a].importe(QStringLiteral("D_210")) < d.socios[b].importe(QStringLiteral("D_210"));
    });
    for (int i : orden) c.socio(d.socios[i], i + 1);
    c.terminarDeclarante();
    return r;
}

ResultadoTelematico GrabarModelo184(const PeticionTelematica& peticion, EntornoTelematico& entorno) {
    // A failed run must not leave an earlier run's file to be taken for this one's.
    QFile::remove(RutaFichero(entorno.carpetaTrabajo + u'/', QStringLiteral("184.LAS")));
    Fichero184 f;
    if (!ConReintento(QStringLiteral("Modelo 184"), QStringLiteral("GeneraTelematico184()"),
                      QStringLiteral("Caratula184"), [&] {
                          f = Construir184(
                              DeclaracionMostrada184(DbDatos, entorno.codigo, entorno.hoy));
                      })) {
        ResultadoTelematico r;
        r.errores.append(QStringLiteral("No se ha podido leer el modelo 184."));
        return r;
    }
    return EscritorTelematico::Terminar(peticion, entorno, QStringLiteral("184"),
                                        f.registros.join(QStringLiteral("\r\n")), f.errores,
                                        QString(), QString(), 0);
}
