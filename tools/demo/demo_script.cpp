/*
 * Holds the demo's dialogue as a constant table of original and French lines, checks that table
 * while compiling, and hands out single lines by index in Windows-1252 or in UTF-8. The image
 * builder walks the indices from 0 up, turns each original line into 16-bit units, then writes the
 * French over a copy at the same offsets, so a translation must take exactly the room of its
 * original. The compile-time check proves the encoding and the lengths; the functions that return
 * lines lean on it and test nothing again. They index the table directly, so a caller must keep
 * the line within 0 and DemoScriptLineCount - 1.
 */
#include "tools/demo/demo_script.h"

#include "rom/windows1252.h"

#include <cstdint>
#include <iterator>

namespace {

// One script string: the original text and, where the translator has got to
// it, its French. Both are written here in UTF-8 and hold only characters of
// the char table; the table has no capital K, so the text never uses one.
struct DemoLine {
    const char* text;
    // Null marks a line not translated yet, and the image then keeps its original text. An empty
    // literal means something else: it passes the length check, is padded to the original's
    // length, and would blank the line out with spaces.
    const char* translation = nullptr;
};

// The script in image order. The translator started at the top, so most of
// the opening is French already, and has done a few lines further on.
constexpr DemoLine DemoScript[] = {
    // Opening
    {"Chapter 1: The Lantern of Dawn", "Chapitre 1: Lanterne de l'aube"},
    {"The road north ends at the river.", "La route du nord finit au fleuve."},
    {"Beyond it lies the village of Valmorne.", "Au-delà se trouve le bourg de Valmorne."},
    {"Night is falling, and the air smells of snow.", "La nuit tombe, l'air sent déjà la neige."},
    {"Gatewarden Tobin:", "Gardien Tobin:"},
    {"Halt! Who goes there at this late hour?", "Halte! Qui va là, si tard dans la nuit?"},
    {"A traveller? From the south, by the look of your boots.", "Une voyageuse? Du sud, à voir vos bottes."},
    {"Nobody comes up the valley in winter.", "Personne ne monte ici en hiver."},
    {"Well, you may pass. The inn is still open.", "Bon, passez. L'auberge est encore ouverte."},
    {"Mind the ice on the bridge.", "Gare à la glace du pont."},
    {"Tobin:"},
    {"One more thing. Have you seen lights in the hills?", "Autre chose. Des lueurs dans les collines?"},
    {"No? Good. Forget I asked.", "Non? Bien. Oubliez ça."},
    {"Signpost:", "Panneau:"},
    {"Valmorne - 2 leagues to the Hollow Mines", "Valmorne - 2 lieues aux mines creuses"},
    {"Inn of the Sleeping Otter - Hot meals, soft beds", "Auberge de la Loutre - repas chauds, lits doux"},
    {"Innkeeper Bertrand:", "Hôtelier Bertrand:"},
    {"Come in, come in, shut the door behind you!", "Entrez vite, et fermez la porte derrière!"},
    {"You look frozen to the bone.", "Vous êtes gelée, on dirait."},
    {"A room is 20 gold a night, supper included.", "Une chambre: 20 pièces, dîner compris."},
    {"Will you stay the night?", "Restez-vous ce soir?"},
    {"Yes, please", "Oui, merci"},
    {"No, thanks", "Non, merci"},
    {"Splendid. Your room is at the top of the stairs.", "Très bien. La chambre est en haut de l'escalier."},
    {"Maybe another time, then.", "Une autre fois, alors."},
    {"You do not have enough gold.", "Vous n'avez pas assez d'or."},
    {"You sleep soundly. Your strength returns.", "Vous dormez bien. Vos forces reviennent."},
    {"Bertrand:"},
    {"Good morning! The porridge is hot, if you want some.", "Bonjour! Il reste du gâteau chaud, si ça vous dit."},
    {"Oh, and the elder was asking about you.", "Ah, et l'ancien demande où vous êtes."},
    {"He lives in the tall house by the well."},
    {"Guest at the inn:"},
    {"Do not listen to the stories about the mines."},
    {"Ghosts, dragons... nonsense. Just old tunnels.", "Fantômes, dragons... des contes de naïfs."},
    {"Still, I would not go down there myself."},
    {"Girl by the fire:"},
    {"My brother says the lantern was stolen by a wyrm!"},
    {"Wyrms are real, you know. I saw a picture once."},
    {"Cat:"},
    {"Mrrrow."},
    {"The cat ignores you completely."},

    // The market
    {"Market square"},
    {"Shopkeeper Mirelle:", "Marchande Mirelle:"},
    {"Welcome to the finest shop in the whole valley!", "Bienvenue à la meilleure boutique du val!"},
    {"Also the only shop, but let us not dwell on that."},
    {"What can I do for you today?"},
    {"Buy"},
    {"Sell"},
    {"Leave"},
    {"Healing Herb      15 G"},
    {"Antidote          20 G"},
    {"Torch             8 G"},
    {"Rope (50 ft)      30 G"},
    {"Warm Cloak        120 G"},
    {"Iron Dagger       90 G"},
    {"Heals 40 HP. Tastes terrible.", "Rend 40 PV. Goût affreux."},
    {"Cures poison. Tastes even worse."},
    {"Lights dark places for a while."},
    {"Long enough to climb down almost anything."},
    {"Lined with wool. Protects from the cold."},
    {"A plain blade. Better than your bare hands."},
    {"How many would you like?"},
    {"That comes to 45 gold. Is that all right?"},
    {"Thank you! Come again!"},
    {"You cannot carry any more of that."},
    {"What would you like to sell?"},
    {"I can give you 12 gold for it. Deal?"},
    {"Hmm, I have no use for that, I am afraid."},
    {"Mirelle:"},
    {"Going to the mines? Take torches. Lots of torches."},
    {"The last fellow who went down took one. One!"},
    {"We found his hat by the entrance. Only his hat."},
    {"Fruit seller:"},
    {"Apples from the southern orchards! Two for a copper!"},
    {"They are a little wrinkled. It has been a long winter."},
    {"Old Fenna:"},
    {"When I was a girl, the lantern burned every night."},
    {"The whole valley glowed like a summer morning."},
    {"Now it is dark by four o'clock. It is not natural."},
    {"Fisherman Oswin:"},
    {"The river has not frozen like this in forty years."},
    {"The fish have gone deep. Even they are frightened."},
    {"If you head for the mines, take my old boat."},
    {"It leaks a little. Bail quickly and you will be fine."},

    // The smithy
    {"Smithy"},
    {"Blacksmith Ysolde:"},
    {"Careful, the anvil is still hot."},
    {"You want a weapon? Show me your hands."},
    {"Hmm. Not a warrior's hands. A climber's, maybe."},
    {"I could make you a sword, but it would take a week."},
    {"Or I could sharpen that dagger of yours. 10 gold."},
    {"Sharpen the dagger?"},
    {"There. It will cut through leather like butter now."},
    {"Your Iron Dagger grew stronger! Attack +3"},
    {"Come back if you find any ore down there."},
    {"Blue ore. The old miners called it starstone."},
    {"Bring me three pieces and I will forge you a blade", "Rapportez-en trois et je forgerai une lame"},
    {"that remembers the light."},
    {"Apprentice Pell:"},
    {"The master does not talk much. Do not take it badly."},
    {"She talks to the hammer more than to people."},
    {"Sometimes the hammer talks back. I am sure of it."},

    // The elder and the quest
    {"Elder's house"},
    {"Elder Aldric:"},
    {"Ah, so you are the traveller Tobin told me about."},
    {"Sit down. This old chair will hold, I promise."},
    {"You will have noticed how dark our days have become."},
    {"For three hundred years the Lantern of Dawn hung", "Depuis trois cents ans, la lanterne de l'aube"},
    {"in the tower of our chapel."},
    {"Its light kept the winter short and the wolves away."},
    {"Twelve nights ago, the lantern vanished.", "Il y a douze nuits, elle a disparu."},
    {"The next morning we found tracks in the snow.", "Au matin, des traces dans la neige."},
    {"Large tracks. Leading up to the Hollow Mines."},
    {"Our young folk are brave, but they are farmers."},
    {"You have the look of someone who has seen the world."},
    {"Will you bring the lantern back to Valmorne?"},
    {"Accept the quest"},
    {"Not yet"},
    {"Thank you. The whole village will be in your debt."},
    {"Take this key. It opens the old gate of the mines."},
    {"Received the rusty mine gate key!", "Vous obtenez la clé de la mine!"},
    {"I understand. It is a lot to ask of a stranger."},
    {"Come back if you change your mind."},
    {"Aldric:"},
    {"The mines were closed when my grandfather was young."},
    {"The miners dug too deep and woke something."},
    {"That is the story, at least. Stories grow in the telling."},
    {"New quest added: The Lantern of Dawn", "Quête ajoutée: la lanterne de l'aube"},
    {"Find the Lantern of Dawn in the Hollow Mines and bring it back to Elder Aldric in Valmorne before the river freezes over."},

    // Around the village
    {"Guard Captain Rhea:"},
    {"You are going up to the mines? Alone?"},
    {"Then at least let me tell you what we know."},
    {"The gate is at the end of the pine road."},
    {"Past the gate, the first level is safe enough."},
    {"Past the second level, nobody has come back."},
    {"If you hear singing in the dark, do not follow it."},
    {"That is all. Good luck. Truly."},
    {"Boy with a stick:"},
    {"I am a knight! Fight me!"},
    {"Ha! You lose! I am the best knight in Valmorne!"},
    {"Mother:"},
    {"Tomas, stop hitting the visitors. Supper is ready."},
    {"Farmer Greta:"},
    {"My hens have stopped laying since the lantern went."},
    {"My cow gives sour milk. My husband snores louder."},
    {"All right, the snoring was always bad."},
    {"Doctor Laetitia:", "Docteur Lætitia:"},
    {"Cold hands, warm heart. Next patient, please."},
    {"Priest Anselm:"},
    {"The chapel is cold without the lantern."},
    {"I light candles, but they are only candles."},
    {"Would you like me to bless your journey?"},
    {"May the light walk before you and behind you."},
    {"You feel a little braver."},
    {"Chapel inscription:"},
    {"HERE THE DAWN IS HELD, THAT NO NIGHT BE ENDLESS."},
    {"Drunk by the well:"},
    {"Psst. I know where the real treasure is."},
    {"It is... hic... under the third stone from... somewhere."},
    {"He falls asleep mid-sentence."},
    {"Well:"},
    {"A stone well. You can hear water far below."},
    {"You dropped a coin in. Nothing happened."},
    {"Valmorne has been saved.", "Valmorne a été sauvé."},
    {"Save your progress?"},
    {"Saving... Do not turn off the power."},
    {"Saved."},
    {"The journal could not be written."},

    // The pine road
    {"Pine road"},
    {"The snow deepens as the road climbs."},
    {"Wolf tracks cross the path and vanish between the trees."},
    {"A wild Frost Wolf appears!"},
    {"Fight"},
    {"Item"},
    {"Run"},
    {"The Frost Wolf bares its teeth."},
    {"You strike the Frost Wolf for 14 damage!"},
    {"The Frost Wolf bites you for 6 damage!"},
    {"The Frost Wolf runs off into the trees."},
    {"You got away safely."},
    {"You could not escape!"},
    {"You gained 18 experience and 7 gold."},
    {"Level up! You are now level 3."},
    {"Max HP +5, Strength +1, Courage +2"},
    {"Woodcutter's hut"},
    {"Woodcutter Hale:"},
    {"Lost? No, the mines are that way. Everyone asks."},
    {"Sit by the stove a moment. Your lips are blue."},
    {"I cut wood for the mines, long ago, before they closed."},
    {"The beams down there are mine. Good oak. They will hold."},
    {"Probably."},
    {"Here, take some bread for the road."},
    {"Received 2 Black Bread!"},
    {"Restores 25 HP. Chewy."},

    // The ferry
    {"Ferryman Udo:"},
    {"The bridge to the east bank is down. Ice broke it."},
    {"I can take you across for 5 gold."},
    {"Cross the river?"},
    {"Hold on to the side. The current is strong today."},
    {"Here we are. Mind the step."},
    {"Suit yourself. It is a long walk around."},
    {"Udo:"},
    {"I took a man across twelve nights ago. Big fellow."},
    {"Carried a sack that glowed. Paid me in old coins."},
    {"I did not ask questions. A ferryman never does."},
    {"Received an Old Silver Coin!"},
    {"A coin stamped with a lantern. Very old."},

    // The Hollow Mines
    {"The Hollow Mines - Gate"},
    {"A rusty gate blocks the tunnel."},
    {"You use the rusty mine gate key. The gate creaks open."},
    {"The key is stuck in the lock now. It will not come out."},
    {"Level 1 - Upper Galleries"},
    {"Cold air flows out of the dark."},
    {"It is too dark to see. Light a torch?"},
    {"The torch flickers but holds."},
    {"Your torch has burned out."},
    {"Old mine cart:"},
    {"An empty cart on rusted rails. Someone scratched a name:"},
    {"'IVO WAS HERE. IVO IS STILL HERE.'"},
    {"Found a Healing Herb!"},
    {"Found a Starstone!", "Une pierre-étoile!"},
    {"It glows faintly blue, like a piece of the night sky."},
    {"The tunnel splits in two."},
    {"Left: a draught. Right: the sound of dripping water."},
    {"Go left"},
    {"Go right"},
    {"A dead end. Only bats live here."},
    {"A swarm of Cave Bats appears!"},
    {"The bats scatter in the torchlight."},
    {"Miner's ghost:"},
    {"Who is there? Is it the end of the shift already?"},
    {"No... you are not from the crew. You are too warm."},
    {"I have been down here so long. I forget why."},
    {"There was a song. We followed the song down."},
    {"If you find my pick, bring it to me. I miss it."},
    {"Found the Miner's Pick!"},
    {"You found it! Oh, I remember now. I remember everything."},
    {"The second level... the stairs are behind the blue wall."},
    {"Strike the wall where it glows. Thank you, friend."},
    {"The ghost fades away with a smile."},
    {"Level 2 - Deep Workings"},
    {"The walls here are covered in blue veins of starstone."},
    {"Somewhere far below, someone is singing."},
    {"Follow the singing?"},
    {"You remember the captain's warning and stay put."},
    {"Your feet move on their own. The song pulls you down."},
    {"Found a Starstone!"},
    {"A stone door with three hollows shaped like stars."},
    {"You place the starstones in the hollows. The door opens."},
    {"You have no starstones to place."},
    {"Riddle carved on the door:"},
    {"I have a mouth but never eat, a bed but never sleep."},
    {"What am I?"},
    {"A river"},
    {"A cave"},
    {"A ghost"},
    {"The door grinds open."},
    {"Nothing happens. The door seems disappointed in you."},
    {"Level 3 - The Hollow Heart"},
    {"A vast cavern opens before you, lit by a golden glow."},
    {"On a heap of stolen candlesticks, a creature sleeps."},
    {"Its scales are grey as ash. In its claws: the Lantern."},
    {"The Ash Wyrm:"},
    {"Another little thief come to steal my sun?"},
    {"The cold world above has no use for it."},
    {"It warms only me now. As it should."},
    {"The Ash Wyrm attacks!"},
    {"The Ash Wyrm breathes cinders! The party takes 22 damage!"},
    {"You hold up the Old Silver Coin. The wyrm flinches."},
    {"That coin... the lantern-keepers. They paid me once."},
    {"They paid me to guard it, not to keep it. I forgot."},
    {"The Ash Wyrm is defeated!"},
    {"Obtained the Lantern of Dawn!", "Obtenu: lanterne de l'aube!"},
    {"The lantern is warm in your hands, and very heavy."},

    // The return
    {"The way back seems shorter in the lantern's light."},
    {"Even the wolves keep their distance."},
    {"Tobin:"},
    {"Is that... it is! The lantern! Open the gates!"},
    {"Everybody! She is back, and she has got it!"},
    {"Aldric:"},
    {"You have done what none of us could."},
    {"Come, let us carry it up to the tower together."},
    {"The lantern is lit. Light floods the valley.", "La lanterne est allumée. Le val s'éclaire."},
    {"The snow on the rooftops begins to melt."},
    {"Bertrand:"},
    {"Free rooms for you for the rest of your life!"},
    {"Well, for the rest of the winter. Let us not be silly."},
    {"Mirelle:"},
    {"Everything in the shop is half price for the hero!"},
    {"Except the cloaks. Cloaks are still full price."},
    {"Ysolde:"},
    {"You brought back three starstones? Give them here."},
    {"Come back tomorrow. This blade will need the whole night."},
    {"Received the Dawnblade!"},
    {"A sword that glows softly in the dark. Attack +12", "Une épée qui luit dans le noir. Attaque +12"},
    {"Tomas:"},
    {"Teach me to fight wyrms! Please, please, please!"},
    {"Fenna:"},
    {"There it is. Just like when I was a girl."},
    {"Thank you, dear. Now I can die warm. Not yet, though."},
    {"Oswin:"},
    {"The river is running again. The fish are back!"},
    {"The boat is yours now. It still leaks, mind you."},
    {"Udo:"},
    {"That big fellow I ferried? They found him in the pines."},
    {"Alive, but sorry. He says a song told him to do it."},
    {"Anselm:"},
    {"The light walked before you after all."},
    {"Cat:"},
    {"Mrrrow!"},
    {"The cat finally lets you pet it.", "Le chat se laisse caresser."},

    // Epilogue
    {"And so the Lantern of Dawn burned once more over Valmorne,"},
    {"and the winter was short that year."},
    {"But far below the Hollow Mines, something else was singing."},
    {"The End of Chapter 1", "Fin du chapitre 1"},
    {"Continue to Chapter 2?"},
    {"Chapter 2 is not finished yet. Thank you for playing!"},
    {"Item notes: Healing Herb - a bitter green leaf that grows near the river. Chewing one closes small wounds, and chewing two makes you wish you had not."},
    {"Item notes: Starstone - a blue ore from the Hollow Mines. It keeps a little light from every torch it has seen, and gives it back in the dark."},
    {"Bestiary: Ash Wyrm - once the guardian of the lantern, it slept so long that it forgot its duty and began to think the light was its own."},
    {"Quests: 1 of 1 complete"},
    {"Hidden starstones found: 3 of 3"},
    {"Status"},
    {"Equipment"},
    {"Journal"},
    {"Options"},
    {"Text speed: slow / normal / fast"},
    {"Sound: stereo / mono"},
    {"Temperature in the mines: 4 °C", "Température dans la mine: 4 °C"},
    {"Chapter 1 complete. Time played: 3:42", "Chapitre 1 fini. Durée de jeu: 3:42"},
};

// The number of characters of UTF-8 `text`: every byte that does not
// continue a multi-byte sequence.
constexpr int CharacterCount(const char* text)
{
    // Counts characters rather than bytes because a character takes one unit in the image whatever
    // its UTF-8 length. "Docteur Lætitia:" is 17 bytes but 16 characters: æ is C3 A6, where C3 is
    // counted and A6, of the form 10xxxxxx, is not. It therefore fits exactly over the 16
    // characters of "Doctor Laetitia:"; a count of bytes would refuse it.
    int count = 0;
    for (; *text != '\0'; ++text)
        if ((static_cast<unsigned char>(*text) & 0xC0) != 0x80)
            ++count;
    return count;
}

// The character of the UTF-8 sequence at `text` in `codePoint`, and its
// length in bytes; 0 for a longer or a broken sequence (the char table's
// characters all take one or two bytes).
constexpr int DecodeShortUtf8(const char* text, char32_t* codePoint)
{
    // Plain char may be signed, and a byte such as 0xC3 would then be negative and pass the test
    // below as ASCII. The casts to unsigned char here and for the second byte keep the comparisons
    // on 0 to 255.
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    // An ASCII byte is its own code point. Returning before the second byte is looked at also
    // means that nothing past the terminating zero is read when the text is at its end.
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    // If the lead byte is the last one in the string, this reads the terminating zero, which is no
    // continuation byte, so the sequence counts as broken. Leads 0x80 to 0xBF are continuation
    // bytes themselves, 0xC0 and 0xC1 could only spell ASCII in a longer form than UTF-8 allows,
    // and those above 0xDF begin sequences of three bytes or more. In all these cases the caller's
    // code point is left untouched.
    const unsigned char next = static_cast<unsigned char>(text[1]);
    if (lead < 0xC2 || lead > 0xDF || (next & 0xC0) != 0x80)
        return 0;
    *codePoint = static_cast<char32_t>((lead & 0x1F) << 6 | (next & 0x3F));
    // The lead byte gives the upper five bits and the second byte the lower six. For é, C3 A9:
    // 0xC3 & 0x1F is 3, shifted left by six 0xC0, and with 0x29 from the second byte that makes
    // 0xE9.
    return 2;
}

// True when every character of UTF-8 `text` has a Windows-1252 byte.
constexpr bool IsWindows1252Text(const char* text)
{
    // Empty text passes, so FirstMisfitLine tests for it separately. Characters of three UTF-8
    // bytes fail here even where Windows-1252 has a byte for them, such as the euro sign or the
    // curly apostrophe; the script keeps to the straight one. Whether the char table has the
    // character is not tested here: that rule is up to whoever writes the line.
    while (*text != '\0') {
        char32_t codePoint = 0;
        uint8_t byte = 0;
        const int length = DecodeShortUtf8(text, &codePoint);
        // The length is tested first: with 0 the code point was never set, and stepping on by 0
        // bytes would keep the loop on the same character for good.
        if (length == 0 || !UnicodeToWindows1252(codePoint, &byte))
            return false;
        text += length;
    }
    return true;
}

// The first line whose text cannot be stored or whose French would not fit
// in the place of the original, or -1 when every line is fine.
constexpr int FirstMisfitLine()
{
    // Counted along with the loop so that the result is the same index DemoLineText takes, 0 for
    // the first entry of the table.
    int line = 0;
    for (const DemoLine& entry : DemoScript) {
        // A line with no characters is refused because the image would hold nothing for it but its
        // control units. It would also blur the results of DemoLineTranslation, where an empty
        // string has to mean "not translated".
        if (!IsWindows1252Text(entry.text) || CharacterCount(entry.text) == 0)
            return line;
        // The null test must come first, as both helpers read through the pointer. Equal lengths
        // are fine: "Non, merci" and "No, thanks" have 10 characters each. A longer French line
        // would be cut short by the resize in DemoLineTranslation, and in DemoLineTranslationUtf8
        // the count of padding spaces would go negative and turn into a huge size_t.
        if (entry.translation != nullptr
            && (!IsWindows1252Text(entry.translation) || CharacterCount(entry.translation) > CharacterCount(entry.text)))
            return line;
        ++line;
    }
    // Indices start at 0, so -1 can't be mistaken for a line.
    return -1;
}
// Stops the build, so the functions below never meet a bad line at run time. It is what allows
// ToWindows1252 to ignore failures and the padding to assume a difference of zero or more; a new
// rule for the table's lines belongs in FirstMisfitLine, where this assertion picks it up.
static_assert(FirstMisfitLine() == -1,
              "a demo line holds a character without a Windows-1252 byte or French longer than its original");

// Windows-1252 bytes of UTF-8 text that IsWindows1252Text accepts.
std::string ToWindows1252(const char* text)
{
    // Grows by one byte for each character, so its final size equals CharacterCount of the same
    // text. "là" goes in as 6C C3 A0 and comes out as 6C E0.
    std::string bytes;
    while (*text != '\0') {
        char32_t codePoint = 0;
        uint8_t byte = 0;
        // The length is used unchecked, which holds only for text the assertion above has covered.
        // With any other text a broken sequence would return 0, and the loop would append bytes
        // without ever moving on.
        text += DecodeShortUtf8(text, &codePoint);
        UnicodeToWindows1252(codePoint, &byte);
        // The cast may make a byte from 0x80 up negative where char is signed, but its bits stay
        // the same; PutCharacters reads it back as unsigned char before looking up the ROM code.
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

}  // namespace

// Has to follow the table, whose length comes from its initialiser. Loops over the script use it
// as their bound, so a line added to the table is picked up without a count to update.
const int DemoScriptLineCount = static_cast<int>(std::size(DemoScript));

std::string DemoLineText(int line)
{
    return ToWindows1252(DemoScript[line].text);
}

// Returns either an empty string, which tells BuildDemoImages to leave the line as it is, or text
// exactly as long as DemoLineText gives for the same line. The two can't be confused, since no
// original is empty.
std::string DemoLineTranslation(int line)
{
    const DemoLine& entry = DemoScript[line];
    if (entry.translation == nullptr)
        return std::string();
    std::string french = ToWindows1252(entry.translation);
    // Only ever lengthens the text, as the assertion rules out longer French. The spaces cover the
    // tail of the original, which is still in the image underneath: "Oui, merci" is 10 characters
    // over the 11 of "Yes, please", and without the added space the line would read "Oui, mercie".
    french.resize(ToWindows1252(entry.text).size(), ' ');
    return french;
}

// The table's text unchanged, so its size is in UTF-8 bytes and may exceed the number of
// characters: "Temperature in the mines: 4 °C" has 30 characters in 31 bytes. Use DemoLineText
// where one byte per character is needed.
std::string DemoLineTextUtf8(int line)
{
    return DemoScript[line].text;
}

// The same text as DemoLineTranslation, padding included, but in UTF-8; an empty string again
// means that the line has no French yet.
std::string DemoLineTranslationUtf8(int line)
{
    const DemoLine& entry = DemoScript[line];
    if (entry.translation == nullptr)
        return std::string();
    std::string french = entry.translation;
    // The padding is worked out in characters, since a resize to the original's byte length would
    // come out short after an accent. "Non? Bien. Oubliez ça." has 22 characters in 23 bytes and
    // its original has 25, so three spaces are added; going by bytes would add two. The assertion
    // keeps the difference from being negative, which the cast relies on.
    french.append(static_cast<size_t>(CharacterCount(entry.text) - CharacterCount(entry.translation)), ' ');
    return french;
}
