// The page's scripts, bundled into the one page by esbuild in this order: the engine's loading
// starts first; the pocket cards and the views beside the chart listen for the page's events
// before the chart's script (which waits for the engine) sends them.
import './engine.js';
import './cards.js';
import './views.js';
import './picture_views.js';
import './plenoro.js';
