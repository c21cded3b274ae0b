#pragma once
// Window measures in twips (1/1440 inch; 15 twips to a pixel on a 96 dpi screen).
inline int twips(int t) { return (t + 7) / 15; }
inline int inTwips(int px) { return px * 15; }
