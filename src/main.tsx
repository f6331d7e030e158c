import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
// The shared styles come first so that each feature's own sheet can build on them.
import './styles.css';
import { initSessionToken } from './api';
import { App } from './App';

// The token lives in protected storage that may answer asynchronously; it is
// read before the first render so that the shell knows whether to boot.
void initSessionToken().then(() => {
  createRoot(document.getElementById('root')!).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
});
