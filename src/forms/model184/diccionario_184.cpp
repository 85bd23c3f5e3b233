/*
 * Holds the single table of every box of the model 184 return, grouped page by page with each
 * page's entries in column order, and answers lookups on it. Boxes can be found by page (a
 * contiguous run of the table), by box number and by column name, and the table also yields each
 * page's database table, column list and first box, plus each box's data-field name, format label
 * and length. The lookups by number and by name build their indexes once, on first call, from the
 * same table, so the table is the only thing to edit when a box changes. Its entry count is tied
 * to kCasillas184 at compile time.
 */
#include "forms/model184/diccionario_184.h"

#include <QHash>

#include <array>

namespace {

// Box, page, column, column type and size, format; page by page in the order of the columns.
constexpr Casilla184 kCasillas[] = {
    {0, 0, "Nif", Tipo184::Texto, 9, "A09"},
    {1, 0, "Telefono", Tipo184::Texto, 9, "A09"},
    {2, 0, "Nombre", Tipo184::Texto, 40, "A40"},
    {3, 0, "Domicilio", Tipo184::Texto, 40, "A40"},
    {4, 0, "Numero", Tipo184::Largo, 0, "n04"},
    {5, 0, "Municipio", Tipo184::Texto, 25, "A25"},
    {6, 0, "Provincia", Tipo184::Texto, 20, "A20"},
    {7, 0, "CPostal", Tipo184::Texto, 5, "n05"},
    {8, 0, "TipoEntidad", Tipo184::Texto, 1, "A01"},
    {9, 0, "Actividad", Tipo184::Texto, 1, "A01"},
    {10, 0, "TipoEntidadEx", Tipo184::Texto, 1, "A01"},
    {11, 0, "Objeto", Tipo184::Texto, 1, "A01"},
    {12, 0, "ClavePais", Tipo184::Texto, 2, "A02"},
    {13, 0, "PorRentaAtribuible", Tipo184::Moneda, 0, "D0302"},
    {14, 0, "TributacionSoc", Tipo184::Texto, 2, "A01"},
    {15, 0, "ImporteNeto", Tipo184::Moneda, 0, "D1102"},
    {16, 0, "Complementaria", Tipo184::Texto, 1, "A01"},
    {17, 0, "Sustitutiva", Tipo184::Texto, 1, "A01"},
    {18, 0, "NumDeclaAnterior", Tipo184::Texto, 10, "A10"},
    {160, 0, "NumTotalReg", Tipo184::Largo, 0, "n05"},
    {19, 0, "NifR", Tipo184::Texto, 9, "A09"},
    {20, 0, "NombreR", Tipo184::Texto, 40, "A40"},
    {21, 0, "DomicilioR", Tipo184::Texto, 40, "A40"},
    {22, 0, "NumeroR", Tipo184::Largo, 0, "n04"},
    {23, 0, "MunicipioR", Tipo184::Texto, 25, "A25"},
    {24, 0, "ProvinciaR", Tipo184::Texto, 20, "A20"},
    {25, 0, "CPostalR", Tipo184::Texto, 5, "n05"},
    {167, 0, "FechaFirma", Tipo184::Texto, 10, "A10"},
    {168, 0, "PersonaContacto", Tipo184::Texto, 60, "A60"},
    {169, 0, "Cargo", Tipo184::Texto, 50, "A50"},
    {26, 1, "A_026", Tipo184::Moneda, 0, "D1102"},
    {27, 1, "A_027", Tipo184::Moneda, 0, "D1102"},
    {161, 1, "A_161", Tipo184::Moneda, 0, "D1102"},
    {28, 1, "A_028", Tipo184::Texto, 2, "A02"},
    {29, 1, "A_029", Tipo184::Moneda, 0, "D1102"},
    {30, 1, "A_030", Tipo184::Moneda, 0, "D1102"},
    {162, 1, "A_162", Tipo184::Moneda, 0, "D1102"},
    {31, 1, "A_031", Tipo184::Texto, 2, "A02"},
    {32, 1, "A_032", Tipo184::Moneda, 0, "D1102"},
    {33, 1, "A_033", Tipo184::Moneda, 0, "D1102"},
    {163, 1, "A_163", Tipo184::Moneda, 0, "D1102"},
    {34, 1, "A_034", Tipo184::Moneda, 0, "D0302"},
    {35, 1, "A_035", Tipo184::Moneda, 0, "D1102"},
    {36, 1, "B_036", Tipo184::Texto, 9, "A09"},
    {37, 1, "B_037", Tipo184::Texto, 40, "A40"},
    {38, 1, "B_038", Tipo184::Moneda, 0, "D1102"},
    {39, 1, "B_039", Tipo184::Texto, 2, "A02"},
    {40, 1, "B_040", Tipo184::Texto, 9, "A09"},
    {41, 1, "B_041", Tipo184::Texto, 40, "A40"},
    {42, 1, "B_042", Tipo184::Moneda, 0, "D1102"},
    {43, 1, "B_043", Tipo184::Texto, 2, "A02"},
    {44, 1, "C_044", Tipo184::Moneda, 0, "D1102"},
    {45, 1, "C_045", Tipo184::Moneda, 0, "D1102"},
    {164, 1, "C_164", Tipo184::Moneda, 0, "D1102"},
    {46, 1, "C_046", Tipo184::Texto, 2, "A02"},
    {47, 1, "C_047", Tipo184::Moneda, 0, "D1102"},
    {48, 1, "C_048", Tipo184::Moneda, 0, "D1102"},
    {165, 1, "C_165", Tipo184::Moneda, 0, "D1102"},
    {49, 1, "C_049", Tipo184::Texto, 2, "A02"},
    {50, 1, "C_050", Tipo184::Moneda, 0, "D1102"},
    {51, 1, "C_051", Tipo184::Moneda, 0, "D1102"},
    {166, 1, "C_166", Tipo184::Moneda, 0, "D1102"},
    {52, 1, "C_052", Tipo184::Moneda, 0, "D0302"},
    {53, 1, "C_053", Tipo184::Moneda, 0, "D1102"},
    {54, 1, "C_054", Tipo184::Moneda, 0, "D0302"},
    {55, 1, "C_055", Tipo184::Moneda, 0, "D1102"},
    {56, 1, "C_056", Tipo184::Moneda, 0, "D0302"},
    {57, 1, "C_057", Tipo184::Moneda, 0, "D1102"},
    {58, 1, "C_058", Tipo184::Texto, 1, "A01"},
    {59, 1, "C_059", Tipo184::Texto, 20, "A20"},
    {60, 1, "D1_060", Tipo184::Texto, 1, "A01"},
    {61, 1, "D1_061", Tipo184::Texto, 1, "A01"},
    {211, 1, "D1_211", Tipo184::Texto, 1, "A01"},
    {62, 1, "D1_062", Tipo184::Largo, 0, "n05"},
    {63, 1, "D1_063", Tipo184::Moneda, 0, "D1102"},
    {64, 1, "D1_064", Tipo184::Moneda, 0, "D1102"},
    {65, 1, "D1_065", Tipo184::Moneda, 0, "D1102"},
    {66, 1, "D1_066", Tipo184::Moneda, 0, "D1102"},
    {67, 1, "D1_067", Tipo184::Moneda, 0, "D1102"},
    {68, 1, "D1_068", Tipo184::Moneda, 0, "D1102"},
    {69, 1, "D1_069", Tipo184::Texto, 2, "A02"},
    {70, 1, "D1_070", Tipo184::Moneda, 0, "D1102"},
    {71, 1, "D1_071", Tipo184::Moneda, 0, "D1102"},
    {72, 1, "D1_072", Tipo184::Moneda, 0, "D1102"},
    {73, 1, "D1_073", Tipo184::Moneda, 0, "D1102"},
    {74, 1, "D2_074", Tipo184::Texto, 1, "A01"},
    {75, 1, "D2_075", Tipo184::Texto, 1, "A01"},
    {212, 1, "D2_212", Tipo184::Texto, 1, "A01"},
    {76, 1, "D2_076", Tipo184::Largo, 0, "n05"},
    {77, 1, "D2_077", Tipo184::Moneda, 0, "D1102"},
    {78, 1, "D2_078", Tipo184::Moneda, 0, "D1102"},
    {79, 1, "D2_079", Tipo184::Moneda, 0, "D1102"},
    {80, 1, "D2_080", Tipo184::Moneda, 0, "D1102"},
    {81, 1, "D2_081", Tipo184::Moneda, 0, "D1102"},
    {205, 1, "D2_205", Tipo184::Moneda, 0, "D1102"},
    {82, 1, "D2_082", Tipo184::Texto, 2, "A02"},
    {83, 1, "D2_083", Tipo184::Moneda, 0, "D1102"},
    {84, 1, "D2_084", Tipo184::Moneda, 0, "D1102"},
    {85, 1, "D2_085", Tipo184::Moneda, 0, "D1102"},
    {86, 1, "D2_086", Tipo184::Moneda, 0, "D1102"},
    {87, 1, "E1_087", Tipo184::Texto, 9, "A09"},
    {88, 1, "E1_088", Tipo184::Texto, 20, "A20"},
    {89, 1, "E1_089", Tipo184::Fecha, 0, "F10"},
    {90, 1, "E1_090", Tipo184::Moneda, 0, "D1102"},
    {91, 1, "E1_091", Tipo184::Moneda, 0, "D1102"},
    {92, 1, "E1_092", Tipo184::Moneda, 0, "D1102"},
    {93, 1, "E2_093", Tipo184::Texto, 9, "A09"},
    {94, 1, "E2_094", Tipo184::Texto, 20, "A20"},
    {95, 1, "E2_095", Tipo184::Fecha, 0, "F10"},
    {96, 1, "E2_096", Tipo184::Moneda, 0, "D1102"},
    {97, 1, "E2_097", Tipo184::Moneda, 0, "D1102"},
    {98, 1, "E2_098", Tipo184::Moneda, 0, "D1102"},
    {99, 1, "E3_099", Tipo184::Texto, 9, "A09"},
    {100, 1, "E3_100", Tipo184::Texto, 20, "A20"},
    {101, 1, "E3_101", Tipo184::Fecha, 0, "F10"},
    {102, 1, "E3_102", Tipo184::Moneda, 0, "D1102"},
    {103, 1, "E3_103", Tipo184::Moneda, 0, "D1102"},
    {104, 1, "E3_104", Tipo184::Moneda, 0, "D1102"},
    {105, 2, "F_105", Tipo184::Moneda, 0, "D1102"},
    {106, 2, "F_106", Tipo184::Moneda, 0, "D1102"},
    {107, 2, "F_107", Tipo184::Texto, 2, "A02"},
    {108, 2, "F_108", Tipo184::Moneda, 0, "D1102"},
    {109, 2, "F_109", Tipo184::Moneda, 0, "D1102"},
    {110, 2, "F_110", Tipo184::Texto, 2, "A02"},
    {111, 2, "F_111", Tipo184::Moneda, 0, "D1102"},
    {112, 2, "F_112", Tipo184::Moneda, 0, "D1102"},
    {113, 2, "G_113", Tipo184::Moneda, 0, "D1102"},
    {114, 2, "G_114", Tipo184::Moneda, 0, "D1102"},
    {115, 2, "G_115", Tipo184::Texto, 2, "A02"},
    {116, 2, "G_116", Tipo184::Moneda, 0, "D1102"},
    {117, 2, "G_117", Tipo184::Moneda, 0, "D1102"},
    {118, 2, "G_118", Tipo184::Texto, 2, "A02"},
    {119, 2, "G_119", Tipo184::Moneda, 0, "D1102"},
    {120, 2, "G_120", Tipo184::Moneda, 0, "D1102"},
    {121, 2, "G_121", Tipo184::Moneda, 0, "D1102"},
    {122, 2, "G_122", Tipo184::Texto, 2, "A02"},
    {123, 2, "G_123", Tipo184::Moneda, 0, "D1102"},
    {124, 2, "G_124", Tipo184::Texto, 2, "A02"},
    {125, 2, "G_125", Tipo184::Moneda, 0, "D1102"},
    {126, 2, "G_126", Tipo184::Moneda, 0, "D1102"},
    {127, 2, "G_127", Tipo184::Texto, 2, "A02"},
    {128, 2, "G_128", Tipo184::Moneda, 0, "D1102"},
    {129, 2, "G_129", Tipo184::Texto, 2, "A02"},
    {130, 2, "G_130", Tipo184::Moneda, 0, "D1102"},
    {131, 2, "H_131", Tipo184::Moneda, 0, "D1102"},
    {132, 2, "H_132", Tipo184::Moneda, 0, "D1102"},
    {133, 2, "H_133", Tipo184::Moneda, 0, "D1102"},
    {134, 2, "H_134", Tipo184::Moneda, 0, "D1102"},
    {135, 2, "I_135", Tipo184::Moneda, 0, "D1102"},
    {136, 2, "I_136", Tipo184::Moneda, 0, "D1102"},
    {137, 2, "I_137", Tipo184::Moneda, 0, "D1102"},
    {138, 2, "I_138", Tipo184::Moneda, 0, "D1102"},
    {139, 2, "I_139", Tipo184::Moneda, 0, "D1102"},
    {140, 2, "I_140", Tipo184::Moneda, 0, "D1102"},
    {141, 2, "J_141", Tipo184::Moneda, 0, "D1102"},
    {142, 2, "J_142", Tipo184::Moneda, 0, "D1102"},
    {143, 2, "J_143", Tipo184::Moneda, 0, "D1102"},
    {144, 2, "J_144", Tipo184::Moneda, 0, "D1102"},
    {146, 2, "K_146", Tipo184::Moneda, 0, "D1102"},
    {147, 2, "K_147", Tipo184::Moneda, 0, "D1102"},
    {148, 2, "K_148", Tipo184::Moneda, 0, "D1102"},
    {149, 2, "K_149", Tipo184::Moneda, 0, "D1102"},
    {150, 2, "K_150", Tipo184::Moneda, 0, "D1102"},
    {151, 2, "L_151", Tipo184::Texto, 1, "A01"},
    {152, 2, "L_152", Tipo184::Texto, 2, "A02"},
    {153, 2, "L_153", Tipo184::Moneda, 0, "D1102"},
    {154, 2, "L_154", Tipo184::Texto, 1, "A01"},
    {155, 2, "L_155", Tipo184::Texto, 2, "A02"},
    {156, 2, "L_156", Tipo184::Moneda, 0, "D1102"},
    {157, 2, "L_157", Tipo184::Texto, 1, "A01"},
    {158, 2, "L_158", Tipo184::Texto, 2, "A02"},
    {159, 2, "L_159", Tipo184::Moneda, 0, "D1102"},
    {170, 3, "Id_170", Tipo184::Texto, 9, "A09"},
    {171, 3, "Id_171", Tipo184::Texto, 9, "A09"},
    {172, 3, "Id_172", Tipo184::Texto, 40, "A40"},
    {173, 3, "Id_173", Tipo184::Texto, 40, "A40"},
    {174, 3, "Id_174", Tipo184::Texto, 2, "A02"},
    {175, 3, "Id_175", Tipo184::Texto, 2, "A02"},
    {176, 3, "Id_176", Tipo184::Texto, 2, "A02"},
    {177, 3, "Id_177", Tipo184::Texto, 1, "A01"},
    {178, 3, "Id_178", Tipo184::Largo, 0, "n03"},
    {179, 3, "Id_179", Tipo184::Moneda, 0, "D0304"},
    {180, 3, "A01_180", Tipo184::Moneda, 0, "D1102"},
    {181, 3, "A02_181", Tipo184::Moneda, 0, "D1102"},
    {182, 3, "A02_182", Tipo184::Moneda, 0, "D1102"},
    {183, 3, "C_183", Tipo184::Moneda, 0, "D1102"},
    {184, 3, "C_184", Tipo184::Moneda, 0, "D1102"},
    {207, 3, "C_207", Tipo184::Texto, 1, "A01"},
    {206, 3, "C_206", Tipo184::Texto, 1, "A01"},
    {145, 3, "C_145", Tipo184::Texto, 20, "A20"},
    {208, 3, "C_208", Tipo184::Texto, 1, "A01"},
    {209, 3, "C_209", Tipo184::Moneda, 0, "D0302"},
    {185, 3, "D_185", Tipo184::Moneda, 0, "D1102"},
    {186, 3, "D_186", Tipo184::Moneda, 0, "D1102"},
    {210, 3, "D_210", Tipo184::Moneda, 0, "D1102"},
    {187, 3, "E_187", Tipo184::Moneda, 0, "D1102"},
    {188, 3, "F01_188", Tipo184::Moneda, 0, "D1102"},
    {189, 3, "F02_189", Tipo184::Moneda, 0, "D1102"},
    {190, 3, "G01_190", Tipo184::Moneda, 0, "D1102"},
    {191, 3, "G02_191", Tipo184::Moneda, 0, "D1102"},
    {192, 3, "IJ_192", Tipo184::Texto, 1, "A01"},
    {193, 3, "IJ_193", Tipo184::Moneda, 0, "D1102"},
    {194, 3, "IJ_194", Tipo184::Moneda, 0, "D1102"},
    {195, 3, "IJ_195", Tipo184::Moneda, 0, "D1102"},
    {196, 3, "IJ_196", Tipo184::Moneda, 0, "D1102"},
    {197, 3, "IJ_197", Tipo184::Moneda, 0, "D1102"},
    {198, 3, "IJ_198", Tipo184::Moneda, 0, "D1102"},
    {199, 3, "K_199", Tipo184::Moneda, 0, "D1102"},
    {200, 3, "K_200", Tipo184::Moneda, 0, "D1102"},
    {201, 3, "K_201", Tipo184::Moneda, 0, "D1102"},
    {202, 3, "K_202", Tipo184::Moneda, 0, "D1102"},
    {203, 3, "K_203", Tipo184::Moneda, 0, "D1102"},
    {204, 3, "TotalClaves", Tipo184::Largo, 0, "n05"},
};
// Adding or removing an entry without changing kCasillas184 stops the build. The count also sizes
// the by-number index.
static_assert(std::size(kCasillas) == kCasillas184);

// Indexed by page, 0 to 3. Tabla184 checks the range before using it.
constexpr const char* kTablas[kHojas184] = {"Caratula184", "RentasI184", "RentasII184", "Socios184"};
// The first box of each page in table order: page 0 starts with box 0, 1 with 26, 2 with 105 and 3
// with 170. Reordering the table changes what these must hold.
constexpr int kPrimeras[kHojas184] = {0, 26, 105, 170};

} // namespace

std::span<const Casilla184> Casillas184() {
    return kCasillas;
}

// Skips to the first entry of the page, then takes entries while the page stays the same. This
// depends on each page's entries being contiguous. A page with no entries gives an empty span at
// the end of the table.
std::span<const Casilla184> CasillasHoja184(int hoja) {
    const Casilla184* inicio = std::begin(kCasillas);
    while (inicio != std::end(kCasillas) && inicio->hoja != hoja) ++inicio;
    const Casilla184* fin = inicio;
    while (fin != std::end(kCasillas) && fin->hoja == hoja) ++fin;
    return {inicio, fin};
}

const Casilla184* BuscarCasilla184(int casilla) {
    // Built on first call: one slot for each number below kCasillas184, each pointing at the table
    // entry with that box number. Numbers with no entry keep the null pointer.
    static const auto porNumero = [] {
        std::array<const Casilla184*, kCasillas184> t{};
        for (const Casilla184& c : kCasillas) t[static_cast<size_t>(c.casilla)] = &c;
        return t;
    }();
    // Numbers out of range, and numbers without an entry, give nullptr.
    if (casilla < 0 || casilla >= kCasillas184) return nullptr;
    return porNumero[static_cast<size_t>(casilla)];
}

const Casilla184* CasillaDeColumna184(int hoja, const QString& columna) {
    // Looked up for every field of every record of a file: by name, not by a walk of the page.
    static const auto porNombre = [] {
        // Each page gets its own hash, so the same column name on two pages cannot clash. Every
        // name is stored as written and lower-cased.
        std::array<QHash<QString, const Casilla184*>, kHojas184> t;
        for (const Casilla184& c : kCasillas) {
            t[static_cast<size_t>(c.hoja)].insert(c.nombreColumna(), &c);
            t[static_cast<size_t>(c.hoja)].insert(c.nombreColumna().toLower(), &c);
        }
        return t;
    }();
    if (hoja < 0 || hoja >= kHojas184) return nullptr;
    const auto& tabla = porNombre[static_cast<size_t>(hoja)];
    // An exact match wins. Otherwise the lower-cased name is tried, so "NIF" or "nif" on page 0
    // both find box 0. A name on the wrong page, or a page out of range, gives nullptr.
    const auto it = tabla.constFind(columna);
    if (it != tabla.cend()) return *it;
    return tabla.value(columna.toLower(), nullptr);
}

// A page outside 0 to 3 gives an empty string.
QString Tabla184(int hoja) {
    if (hoja < 0 || hoja >= kHojas184) return {};
    return QString::fromLatin1(kTablas[hoja]);
}

// The page's column names in table order. A page outside 0 to 3 gives an empty list, because its
// span is empty.
QStringList Columnas184(int hoja) {
    QStringList r;
    for (const Casilla184& c : CasillasHoja184(hoja)) r.append(c.nombreColumna());
    return r;
}

// A page outside 0 to 3 gives -1.
int PrimeraCasilla184(int hoja) {
    if (hoja < 0 || hoja >= kHojas184) return -1;
    return kPrimeras[hoja];
}

// The page number and the column name: box 0 gives "H0_Nif" and box 170 gives "H3_Id_170".
QString CampoDatos184(const Casilla184& c) {
    return QStringLiteral("H%1_").arg(c.hoja) + c.nombreColumna();
}

// The format padded with spaces to five characters, then '@': "A09" gives "A09  @" and "D1102"
// gives "D1102@".
QString EtiquetaFormato184(const Casilla184& c) {
    return QString::fromLatin1(c.formato).leftJustified(5, u' ') + u'@';
}

// For A, n, N and F formats, the two digits after the letter: "A40" gives 40 and "F10" gives 10.
// For D formats, integer digits plus decimal digits plus one for the separator: "D1102" gives 11 +
// 2 + 1 = 14 and "D0304" gives 3 + 4 + 1 = 8. Any other leading letter gives 0.
int LongitudMaxima184(const Casilla184& c) {
    const QString f = QString::fromLatin1(c.formato);
    switch (f.at(0).unicode()) {
    case 'A':
    case 'n':
    case 'N':
    case 'F':
        return f.mid(1, 2).toInt();
    case 'D':
        return f.mid(1, 2).toInt() + f.mid(3, 2).toInt() + 1;
    default:
        return 0;
    }
}

// Boxes 134 and 161 to 166 are the computed boxes of CasillasCalculadas184. Boxes 160 and 204 are
// also blocked.
bool CasillaBloqueada184(int casilla) {
    return casilla == 134 || casilla == 160 || (casilla >= 161 && casilla <= 166) || casilla == 204;
}
