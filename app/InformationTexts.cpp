/*
 * Holds the information dialog's texts as literals and hands them out by page number. Both public
 * functions go through pageOf(), so a caption and a text asked for with the same number come from
 * the same entry, even when the number is out of range. The caption is returned as stored, while
 * the text is put together from its paragraphs at each call.
 */
#include "app/InformationTexts.h"

#include <initializer_list>

namespace {

// Owns no text: it holds pointers to literals, and the list refers to an array that lives only as
// long as the Page it was written for. Entries therefore stay static constants; a copy that
// outlived its original would refer to a dead array.
struct Page {
    const char* caption;
    // A comma starts a new paragraph, while literals with no comma between them are joined into
    // one. The first page opens with two literals that form a single paragraph, so a lost comma
    // merges paragraphs without a compile error.
    std::initializer_list<const char*> paragraphs;
};

// The position is the page number, so reordering entries changes what each informationPage value
// shows. Raising INFORMATION_PAGE_COUNT without adding an entry would leave a last page with a
// null caption and no paragraphs.
const Page PAGES[INFORMATION_PAGE_COUNT] = {
    {"Spelregler",
        {"Ditt uppdrag är att föra ut den digitala sändningen från masten till varje hushåll på kartan. "
         "När nedräkningen når noll börjar sändningen.",
            "Till din hjälp har du signalstyrare av fyra sorter, en för varje riktning. Varje styrare vrider "
            "signalen nittio grader mellan sina två öppna sidor. Signalen kommer inte förbi stenar, inte "
            "förbi styrare som är felvända och inte heller ut över kartans kant.",
            "Du hämtar styrarna vid högerkanten genom att klicka på dem, och placerar dem genom att klicka på "
            "kartan. De måste placeras i den ordning de erbjuds.",
            "Du kan alltid ta bort eller byta ut en styrare, men det tar tid och ger färre poäng.",
            "Klickar du en gång på masten börjar sändningen direkt, klickar du en gång till går den fortare. "
            "Ju tidigare sändningen börjar, desto högre poäng får du.",
            "Signalen börjar alltid i det övre högra hörnet och går åt vänster. Du har bara en chans!",
            "Digital-tv – för alla, i varje hem."}},
    {"Tävlingsregler",
        {"För att tävla måste du vara registrerad medlem hos Plomek. Du blir medlem genom att fylla i "
         "formuläret på Plomeks webbplats.",
            "Spelet håller din bästa poäng i minnet så länge det är igång. Du kan därför koppla upp dig och "
            "registrera din high-score när du vill, enklast precis innan du stänger spelet.",
            "Varje dag och varje vecka utses vinnare som får priser. Dessutom finns en bonustävling: värva "
            "vänner som uppger din e-postadress när de blir medlemmar.",
            "Vinnarna presenteras på Plomeks webbplats. Bara den som bor i Sverige och har lämnat riktiga "
            "uppgifter kan vinna. Eventuell skatt på en vinst betalas av vinnaren."}},
    {"Om Plomek",
        {"Hos Plomek spelar du gratis. Spelen betalas av företag som hellre syns i ett spel än i vanlig "
         "reklam.",
            "Nya spel kommer regelbundet, och som medlem kan du prenumerera på dem. Medlemskapet kostar "
            "ingenting.",
            "Varje spel har en egen pristävling, och du kan vinna bonuspriser genom att värva nya medlemmar.",
            "Idén bakom Plomek och spelen själva kommer från Plomeks egen spelstudio.",
            "Vill ditt företag ha ett eget spel? Hör av dig till oss via Plomeks webbplats."}},
    {"About Plomek",
        {"At Plomek you play for free. The games are paid for by companies that would rather appear in a "
         "game than in ordinary advertising.",
            "New games come out regularly. Membership is free, and members can subscribe to new games, which "
            "are sent to them by e-mail. Members outside Sweden may have to fetch new games from the web site.",
            "Every game has its own prize competition, with bonus prizes for recruiting new members. The "
            "competitions are open to Swedish members only.",
            "The idea behind Plomek and the games themselves come from Plomek's own game studio.",
            "Would your company like a game of its own? Get in touch through the Plomek web site."}},
    {"How to play",
        {"Bring the digital broadcast from the mast to every house before the time runs out.",
            "There are four deflectors, one for each direction, and each turns the signal ninety degrees. "
            "Pick them up at the right edge and place them on the map, in the order they are offered.",
            "You can change a deflector, but it costs time and points. Rocks, wrongly placed deflectors and "
            "the edge of the map stop the signal.",
            "Click the top of the antenna once to start early, and once more to speed up. The signal always "
            "starts in the top right corner going left. You have one chance only."}},
};

// The range is tested before indexing, so -1 and 5 both give PAGES[0].
const Page& pageOf(int32_t page) { return PAGES[page >= 0 && page < INFORMATION_PAGE_COUNT ? page : 0]; }

} // namespace

const char* informationCaption(int32_t page) { return pageOf(page).caption; }

std::string informationText(int32_t page) {
    std::string text;
    for (const char* paragraph : pageOf(page).paragraphs) {
        // Paragraphs A and B become A, CR LF, CR LF, B, CR LF: one empty line between them and
        // none at the top or the end.
        if (!text.empty()) text += "\r\n";
        text += paragraph;
        text += "\r\n";
    }
    return text;
}
