import './panels/install';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { startDesk } from './bridge/startDesk';
import { DirectorApp } from './DirectorApp';
import './director.css';

const desk = startDesk();
const root = createRoot(document.getElementById('root')!);
root.render(
  <StrictMode>
    <DirectorApp desk={desk} />
  </StrictMode>,
);
desk.protocol.sendReady();

// Closing the overlay discards this page; the GPU context goes with the view, at once.
window.addEventListener('pagehide', (event) => {
  if (!event.persisted) root.unmount();
});
